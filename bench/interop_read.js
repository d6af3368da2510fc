"use strict";
// Read round trips against the example server with node-opcua as the client: the time of
// one Read of one node, one request after the other, and the rate with several requests
// in flight on the same session; then the same one-after-the-other reads from a minimal
// raw client, which leaves out most of the client's own time. Starts the server itself
// (port 55000 must be free).
//   node bench/interop_read.js [reads]          (needs npm ci in tests/interop)
// TRAVO_EXAMPLE_SERVER names the server binary; otherwise the newest build is used.

const { performance } = require("perf_hooks");
const { ServerProcess } = require("../tests/interop/e2e/lib/server_process");
const { connectWithSession, closeQuietly } = require("../tests/interop/e2e/lib/client");
const { RawClient } = require("../tests/interop/e2e/lib/raw_client");
const { ReadResponse } = require("../tests/interop/node_modules/node-opcua-types");

const READS = Number(process.argv[2] || 5000);
const WARM_UP = 200;
const IN_FLIGHT = [1, 4, 16, 64];

const TARGETS = [
    ["stored variable", "ns=1;s=Objects/MyFolder/MyStoredVariable"],
    ["asynchronous variable", "ns=1;s=Objects/MyFolder/MyAsynchronousVariable"],
    ["ServerStatus.CurrentTime", "i=2258"]
];

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function sequential(session, nodeId, count) {
    const times = [];
    for (let i = 0; i < count; i++) {
        const start = performance.now();
        const value = await session.read({ nodeId, attributeId: 13 });
        times.push(performance.now() - start);
        if (value.statusCode.isNotGood()) throw new Error(`read failed: ${value.statusCode.toString()}`);
    }
    return times;
}

async function pipelined(session, nodeId, count, inFlight) {
    let issued = 0;
    const start = performance.now();
    const lane = async () => {
        while (issued < count) {
            issued++;
            const value = await session.read({ nodeId, attributeId: 13 });
            if (value.statusCode.isNotGood()) throw new Error(`read failed: ${value.statusCode.toString()}`);
        }
    };
    await Promise.all(Array.from({ length: inFlight }, lane));
    return count / ((performance.now() - start) / 1000);
}

function summary(times) {
    const sorted = [...times].sort((a, b) => a - b);
    const total = times.reduce((a, b) => a + b, 0);
    return `median ${percentile(sorted, 0.5).toFixed(3)}, p90 ${percentile(sorted, 0.9).toFixed(3)}, ` +
        `p99 ${percentile(sorted, 0.99).toFixed(3)}, max ${sorted[sorted.length - 1].toFixed(3)}; ` +
        `${(times.length / (total / 1000)).toFixed(0)} reads/s`;
}

async function rawReads() {
    const raw = new RawClient();
    await raw.connect();
    try {
        for (const [name, nodeId] of TARGETS) {
            const times = [];
            for (let i = 0; i < WARM_UP + READS; i++) {
                const start = performance.now();
                const response = await raw.call(raw.readRequest(nodeId), ReadResponse);
                if (i >= WARM_UP) times.push(performance.now() - start);
                if (response.results[0].statusCode.isNotGood()) throw new Error(`raw read failed: ${response.results[0].statusCode}`);
            }
            console.log(`${name}: ${READS} sequential reads from the raw client, round trip ms: ${summary(times)}`);
        }
    } finally {
        raw.close();
    }
}

// Several node-opcua clients, each with its own connection and session, each reading one
// request after the other: the total rate, against the rate of one.
async function parallelClients() {
    for (const count of [2, 4, 8]) {
        const peers = [];
        for (let i = 0; i < count; i++) peers.push(await connectWithSession());
        try {
            const perClient = Math.ceil(READS / count);
            const start = performance.now();
            await Promise.all(peers.map(({ session }) => sequential(session, TARGETS[0][1], perClient)));
            const seconds = (performance.now() - start) / 1000;
            console.log(`${count} clients reading the stored variable at once: ${(count * perClient / seconds).toFixed(0)} reads/s in all`);
        } finally {
            for (const peer of peers) await closeQuietly(peer.client, peer.session);
        }
    }
}

async function main() {
    const server = new ServerProcess();
    await server.start();
    console.log(`server: ${server.binary}`);
    const { client, session } = await connectWithSession();
    try {
        for (const [name, nodeId] of TARGETS) {
            await sequential(session, nodeId, WARM_UP);
            const times = (await sequential(session, nodeId, READS)).sort((a, b) => a - b);
            const total = times.reduce((a, b) => a + b, 0);
            console.log(`${name}: ${READS} sequential reads, round trip ms: median ${percentile(times, 0.5).toFixed(3)}, ` +
                `p90 ${percentile(times, 0.9).toFixed(3)}, p99 ${percentile(times, 0.99).toFixed(3)}, ` +
                `max ${times[times.length - 1].toFixed(3)}; ${(READS / (total / 1000)).toFixed(0)} reads/s`);
            const rates = [];
            for (const inFlight of IN_FLIGHT) {
                rates.push(`${inFlight} in flight ${(await pipelined(session, nodeId, READS, inFlight)).toFixed(0)}/s`);
            }
            console.log(`${name}: ${rates.join(", ")}`);
        }
        await rawReads();
        await parallelClients();
    } finally {
        await closeQuietly(client, session);
        const exit = await server.stop();
        if (exit.code !== 0) console.log(`server exit: ${JSON.stringify(exit)}\n${server.tail()}`);
    }
}

main().catch((err) => {
    console.error(err);
    process.exit(1);
});
