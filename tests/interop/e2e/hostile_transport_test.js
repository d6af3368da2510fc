"use strict";
// Peers that stretch the transport: openings in pieces, chunks of two requests mixed,
// floods of one request's chunks, clients with small limits, openings left half done and
// handshakes that never end. Each gets its stated answer, and a normal client is served
// afterwards. TRAVO_FLOOD_TRIES (10) sets how many floods are tried. The server exits at
// the end of the file and must exit cleanly: under LeakSanitizer that also says that the
// half-opened channels left nothing behind.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const net = require("net");
const { AttributeIds, ReadResponse, StatusCodes } = require("node-opcua");
const t = require("node-opcua-types");
const { assertNewClientServed, connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { HOST, PORT, delay } = require("./lib/endpoint");
const { exchange, hello, parseMessages } = require("./lib/uatcp");
const { RawClient } = require("./lib/raw_client");
const nodes = require("./lib/nodes");

const BadTcpMessageTypeInvalid = 0x807e0000;
const BadTcpInternalError = 0x80820000;
const BadTcpMessageTooLarge = 0x80800000;
const BadDecodingError = 0x80070000;
const BadSequenceNumberInvalid = 0x80880000;

useServer();

function hex(code) {
    return `0x${(code >>> 0).toString(16).padStart(8, "0")}`;
}

// An Error with this code, and nothing else, before the server closed the connection.
function assertErrorAndClose(result, expected, what) {
    assert.deepEqual(result.messages.map((m) => m.type), ["ERR"], `${what}: answers`);
    assert.equal(hex(result.messages[0].error), hex(expected), `${what}: Error code`);
    assert.ok(result.closed, `${what}: connection left open`);
}

async function withRaw(options, body) {
    const raw = new RawClient();
    try {
        await withTimeout(raw.connect(options), "raw connect");
        await body(raw);
    } finally {
        raw.close();
    }
}

function readState(raw) {
    return raw.call(raw.readRequest(nodes.ServerStatus_State), ReadResponse);
}

describe("openings", () => {
    it("answers an opening sent as two chunks in one write once", async () => {
        await withRaw({ session: false, splitOpen: true }, async (raw) => {
            assert.ok(raw.channelId !== 0);
            await delay(200);
            assert.equal(raw.received.length, 0, "a second answer followed");
            await raw.createSession();
            const value = await readState(raw);
            assert.equal(value.results[0].statusCode, StatusCodes.Good);
        });
        await assertNewClientServed();
    });

    it("refuses Hello buffers of 81 bytes", async () => {
        const result = await exchange([hello({ receiveBufferSize: 81, sendBufferSize: 81 })]);
        assertErrorAndClose(result, BadTcpInternalError, "81-byte buffers");
        await assertNewClientServed();
    });

    // A client whose connection dropped lost the chunks it had on their way: its renew
    // from a new connection skips their numbers, and the channel and session go on.
    it("takes a channel back on a new connection after lost sequence numbers", async () => {
        await withRaw({}, async (raw) => {
            const refused = await withTimeout(raw.reconnect({ sequence: 1 }), "renew going back");
            assert.equal(refused.type, "ERR");
            assert.equal(hex(refused.error), hex(BadSequenceNumberInvalid));
            const renewed = await withTimeout(raw.reconnect({ sequence: raw.sequence + 40 }), "renew with a gap");
            assert.equal(renewed.type, "OPN");
            const value = await readState(raw);
            assert.equal(value.results[0].statusCode, StatusCodes.Good);
        });
        await assertNewClientServed();
    });

    // Each connection sends the first chunk of an opening and goes away: the channels that
    // were waiting for the rest close with their connections.
    it("lets 60 half-opened channels go", async () => {
        const first = new t.OpenSecureChannelRequest({ requestType: 0, securityMode: 1, requestedLifetime: 3600000 });
        const policy = Buffer.from("http://opcfoundation.org/UA/SecurityPolicy#None");
        const body = Buffer.concat([Buffer.alloc(4), u32(policy.length), policy, u32(0xffffffff), u32(0xffffffff),
            u32(1), u32(1), Buffer.alloc(first.binaryStoreSize() >> 1, 0x5a)]);
        const head = Buffer.alloc(8);
        head.write("OPNC", 0, "ascii");
        head.writeUInt32LE(8 + body.length, 4);
        for (let wave = 0; wave < 6; wave++) {
            await Promise.all(Array.from({ length: 10 }, () => exchange([hello(), head, body], { idleMs: 200, totalMs: 3000 })));
        }
        await assertNewClientServed();
    });
});

function u32(value) {
    const b = Buffer.alloc(4);
    b.writeUInt32LE(value >>> 0, 0);
    return b;
}

// Writes intermediate chunks of one request, each as soon as the socket takes the last,
// for as long as the connection lasts: a simple event loop that reads only while its
// writes wait. Resolves to how the connection ended, the Errors read before and the
// bytes written.
function floodIntermediateChunks(raw, ms = 5000) {
    const requestId = raw.requestId++;
    const body = Buffer.alloc(60000, 0x5a);
    return new Promise((resolve) => {
        let ended = false;
        let written = 0;
        const finish = (how) => {
            if (ended) return;
            ended = true;
            clearTimeout(timer);
            resolve({ how, written, errors: parseMessages(raw.received).filter((m) => m.type === "ERR") });
        };
        const timer = setTimeout(() => finish("left open"), ms);
        raw.socket.on("error", (err) => finish(err.code));
        raw.socket.on("close", () => finish("closed"));
        const pump = () => {
            while (!ended) {
                const chunk = raw.frame(body, { requestId });
                chunk.write("C", 3, "ascii");
                written += chunk.length;
                if (!raw.socket.write(chunk)) {
                    raw.socket.once("drain", pump);
                    return;
                }
            }
        };
        pump();
    });
}

describe("requests", () => {
    // The request outgrows the largest message and the server ends it with an Error. Had
    // the server read on at once what the client still wrote, the client's writes would
    // never have waited, the drain's budget would have run out and the close would have
    // reset the connection before the client read the Error.
    const floods = Number(process.env.TRAVO_FLOOD_TRIES || 10);
    it(`ends a flood of one request's chunks with an Error that the flooder reads (${floods} floods)`, async () => {
        let read = 0;
        const missed = [];
        for (let i = 0; i < floods; i++) {
            await withRaw({ session: false }, async (raw) => {
                const flood = await floodIntermediateChunks(raw);
                if (flood.errors.length > 0 && flood.errors[0].error === BadTcpMessageTooLarge) {
                    read++;
                } else {
                    missed.push(`${flood.how} after ${(flood.written / 1e6).toFixed(1)} MB, ` +
                        `Errors ${flood.errors.map((m) => hex(m.error)).join(",") || "none"}`);
                }
            });
        }
        console.log(`flood: the flooder read the Error ${read} of ${floods} times`);
        assert.ok(read >= floods - Math.floor(floods / 20), `read the Error ${read} of ${floods} times: ${missed.join("; ")}`);
        await assertNewClientServed();
    });


    it("refuses a chunk of another request and closes", async () => {
        await withRaw({ session: false }, async (raw) => {
            const whole = raw.chunk(raw.readRequest(nodes.ServerStatus_State), { requestId: 77 });
            const body = whole.subarray(24);
            const half = body.length >> 1;
            const first = Buffer.from(whole.subarray(0, 24 + half));
            first.write("C", 3, "ascii");
            first.writeUInt32LE(first.length, 4);
            const second = raw.chunk(raw.readRequest(nodes.ServerStatus_State), { requestId: 78 });
            const rest = Buffer.concat([second.subarray(0, 24), body.subarray(half)]);
            rest.writeUInt32LE(rest.length, 4);
            const result = await raw.sendAndAwaitClose(Buffer.concat([first, rest]));
            assertErrorAndClose(result, BadTcpMessageTypeInvalid, "interleaved request ids");
        });
        await assertNewClientServed();
    });

    it("answers a body that does not decode with a fault and keeps the channel", async () => {
        await withRaw({}, async (raw) => {
            const whole = raw.chunk(raw.readRequest(nodes.ServerStatus_State));
            const cut = Buffer.from(whole.subarray(0, whole.length - 6));
            cut.writeUInt32LE(cut.length, 4);
            const answer = await withTimeout(raw.exchange(cut), "cut request");
            assert.equal(answer.type, "MSG");
            assert.throws(() => raw.decode(answer.body.subarray(16), ReadResponse),
                (err) => err.serviceResult === StatusCodes.BadDecodingError);
            const value = await readState(raw);
            assert.equal(value.results[0].statusCode, StatusCodes.Good);
        });
        await assertNewClientServed();
    });

    it("ends the channel with an Error when not even the header decodes", async () => {
        await withRaw({}, async (raw) => {
            const whole = raw.chunk(raw.readRequest(nodes.ServerStatus_State));
            const cut = Buffer.from(whole.subarray(0, 24 + 10));
            cut.writeUInt32LE(cut.length, 4);
            assertErrorAndClose(await raw.sendAndAwaitClose(cut), BadDecodingError, "broken header");
        });
        await assertNewClientServed();
    });

    it("answers a client that takes 8192 bytes with BadResponseTooLarge for a large Read", async () => {
        const { client, session } = await connectWithSession({ transportSettings: { maxMessageSize: 8192 } });
        try {
            // As many operations as one Read may carry, each answer well over 80 bytes.
            const many = Array.from({ length: 100 }, () => ({ nodeId: nodes.ServerStatus_BuildInfo, attributeId: AttributeIds.Value }));
            await assert.rejects(withTimeout(session.read(many), "large Read"), (err) => /BadResponseTooLarge/.test(String(err.message)));
            // The session goes on: what fits is answered.
            const value = await withTimeout(session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
            assert.equal(value.value.value, 0);
        } finally {
            await closeQuietly(client, session);
        }
        await assertNewClientServed();
    });
});

describe("slow peers", () => {
    // Each sends one byte of its Hello every 2 s. They cannot hold the connection limit:
    // a real client takes the place of the oldest, and the handshake deadline ends the
    // rest however they trickle.
    it("serves a real client beside 50 slow Hellos and ends the slow ones", async () => {
        const bytes = hello();
        const peers = Array.from({ length: 50 }, () => {
            const peer = { closed: false, timer: null };
            peer.done = new Promise((resolve) => {
                peer.socket = net.connect({ host: HOST, port: PORT });
                peer.socket.on("error", () => {});
                peer.socket.on("close", () => {
                    peer.closed = true;
                    clearInterval(peer.timer);
                    resolve();
                });
                let sent = 0;
                peer.socket.on("connect", () => {
                    peer.timer = setInterval(() => {
                        if (sent < bytes.length) peer.socket.write(bytes.subarray(sent, ++sent));
                    }, 2000);
                    peer.socket.write(bytes.subarray(0, ++sent));
                });
            });
            return peer;
        });
        try {
            await delay(1000);
            await assertNewClientServed();
            await withTimeout(Promise.all(peers.map((p) => p.done)), "slow Hellos ended", 60000);
        } finally {
            for (const peer of peers) {
                clearInterval(peer.timer);
                peer.socket.destroy();
            }
        }
        await assertNewClientServed();
    });
});
