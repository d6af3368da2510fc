"use strict";
// A stranger without a session pipelines GetEndpoints requests and never reads the
// answers. The server must stop reading that connection, so that TCP slows the stranger,
// rather than hold every request and every answer: its resident memory stays within a
// bound (read from /proc, untimed), and a real client beside it is served meanwhile.
// TRAVO_PIPELINE_REQUESTS sets how many the stranger sends (bench/run_pipeline.sh runs
// the full figure); the default is the smallest that outgrows the bound without the
// pacing.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const fs = require("fs");
const t = require("node-opcua-types");
const { connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { ENDPOINT_URL, delay } = require("./lib/endpoint");
const { RawClient } = require("./lib/raw_client");
const nodes = require("./lib/nodes");
const { AttributeIds, StatusCodes } = require("node-opcua");

const REQUESTS = Number(process.env.TRAVO_PIPELINE_REQUESTS || 300000);
// What the server may grow by while the stranger waits: a few negotiated buffers and
// messages (64 KiB and 4 MiB) and what the allocator keeps; without the pacing it grows by
// hundreds of bytes per request.
const GROWTH_BOUND_KB = Number(process.env.TRAVO_PIPELINE_GROWTH_KB || 48 * 1024);
// Frames written per call; the writer waits for the socket to drain between batches.
const BATCH = 1000;
// A socket that takes nothing for this long is held up by the server.
const STALL_MS = 3000;

// AddressSanitizer holds freed memory back (256 MB by default) to catch late uses of it;
// that would count here as the server's growth.
if (process.env.ASAN_OPTIONS !== undefined) process.env.ASAN_OPTIONS += ":quarantine_size_mb=8";

const server = useServer();

function residentKb(pid) {
    const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
    const match = /VmRSS:\s+(\d+) kB/.exec(status);
    return match ? Number(match[1]) : 0;
}

// Writes `count` GetEndpoints requests as fast as the socket takes them and never reads:
// resolves to how many went out before the socket stopped taking more for STALL_MS.
async function pipelineWithoutReading(raw, count) {
    raw.socket.pause();
    raw.socket.removeAllListeners("data");
    const body = raw.encode(new t.GetEndpointsRequest({ endpointUrl: ENDPOINT_URL }));
    let sent = 0;
    while (sent < count) {
        const frames = [];
        for (let i = 0; i < BATCH && sent + frames.length < count; i++) frames.push(raw.frame(body));
        const more = raw.socket.write(Buffer.concat(frames));
        sent += frames.length;
        // The real client beside shares this process: it gets its turns.
        await new Promise((resolve) => setImmediate(resolve));
        if (more) continue;
        const drained = await new Promise((resolve) => {
            const timer = setTimeout(() => resolve(false), STALL_MS);
            raw.socket.once("drain", () => {
                clearTimeout(timer);
                resolve(true);
            });
        });
        if (!drained) break;
    }
    return sent;
}

describe("a stranger that pipelines without reading", () => {
    it("is slowed by TCP while the server stays small and serves a real client", async () => {
        const pid = server.child.pid;
        const { client, session } = await connectWithSession();
        const stranger = new RawClient();
        try {
            const read = () => withTimeout(session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
            assert.equal((await read()).statusCode, StatusCodes.Good);
            const before = residentKb(pid);
            await withTimeout(stranger.connect({ session: false }), "stranger connect");
            let flooding = true;
            let reads = 0;
            let slowest = 0;
            const reader = (async () => {
                while (flooding) {
                    const start = Date.now();
                    assert.equal((await read()).statusCode, StatusCodes.Good);
                    slowest = Math.max(slowest, Date.now() - start);
                    reads++;
                    await delay(20);
                }
            })();
            const sent = await pipelineWithoutReading(stranger, REQUESTS);
            // The answers of whatever the server read have had time to be made and queued.
            await delay(1000);
            const grown = residentKb(pid) - before;
            flooding = false;
            await reader;
            console.log(`pipeline: ${sent} of ${REQUESTS} requests taken, resident +${grown} kB, ` +
                `${reads} Reads beside it, slowest ${slowest} ms`);
            assert.ok(grown < GROWTH_BOUND_KB, `the server grew by ${grown} kB for ${sent} requests`);
            assert.ok(reads > 0, "the real client was not served");
        } finally {
            stranger.close();
            await closeQuietly(client, session);
        }
    });
});
