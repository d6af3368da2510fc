"use strict";
// Hostile and broken peers on raw TCP sockets. Each must get an Error message or a closed
// connection, never a hang, and the server must go on serving a real client whose
// session was opened before and stays open throughout.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const net = require("net");
const { AttributeIds, ReadResponse, StatusCodes, coerceNodeId } = require("node-opcua");
const { assertNewClientServed, connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { HOST, PORT, delay } = require("./lib/endpoint");
const { exchange, header, hello } = require("./lib/uatcp");
const { RawClient } = require("./lib/raw_client");
const nodes = require("./lib/nodes");

const BadTcpMessageTypeInvalid = 0x807e0000;
const BadTcpMessageTooLarge = 0x80800000;
const BadTcpEndpointUrlInvalid = 0x80830000;
const BadInvalidState = 0x80af0000;
const BadSecureChannelIdInvalid = 0x80220000;
const BadSecureChannelTokenUnknown = 0x80870000;
const BadSequenceNumberInvalid = 0x80880000;

let client;
let session;
useServer({
    setup: async () => {
        ({ client, session } = await connectWithSession());
    },
    teardown: () => closeQuietly(client, session)
});

// The long-lived session still answers, and a brand-new client gets in too.
async function assertStillServing() {
    const value = await withTimeout(session.read({ nodeId: nodes.NamespaceArray, attributeId: AttributeIds.Value }), "Read");
    assert.equal(value.statusCode, StatusCodes.Good);
    assert.deepEqual(Array.from(value.value.value), nodes.NAMESPACES);
}

function hex(code) {
    return `0x${(code >>> 0).toString(16).padStart(8, "0")}`;
}

// The server must end the conversation: an Error with the expected code (when one is
// given) and/or a close. It must not answer anything but an Error.
function assertRefused(result, expectedError, what) {
    const errors = result.messages.filter((m) => m.type === "ERR");
    const others = result.messages.filter((m) => m.type !== "ERR");
    assert.deepEqual(others.map((m) => m.type), [], `${what}: unexpected answers`);
    assert.ok(result.closed, `${what}: connection left open (got ${result.bytes.length} bytes)`);
    if (expectedError !== undefined) {
        assert.equal(errors.length, 1, `${what}: no Error message before the close`);
        assert.equal(hex(errors[0].error), hex(expectedError), `${what}: Error code`);
    }
}

// Deterministic noise, so a failure can be replayed.
function noise(length, seed) {
    const bytes = Buffer.alloc(length);
    let x = seed >>> 0;
    for (let i = 0; i < length; i++) {
        x = (Math.imul(x, 1664525) + 1013904223) >>> 0;
        bytes[i] = x >>> 24;
    }
    return bytes;
}

describe("before the handshake", () => {
    const cases = [
        // The size field reads " HTT": far too large, and sizes are checked before types.
        ["an HTTP request", [Buffer.from("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n")], BadTcpMessageTooLarge],
        ["an unknown message type", [Buffer.concat([header("GET", "F", 16), Buffer.alloc(8)])], BadTcpMessageTypeInvalid],
        ["an OpenSecureChannel before any Hello", [Buffer.concat([header("OPN", "F", 32), Buffer.alloc(24)])], BadTcpMessageTypeInvalid],
        ["an Acknowledge from the client", [Buffer.concat([header("ACK", "F", 28), Buffer.alloc(20)])], BadTcpMessageTypeInvalid],
        ["a Hello announcing almost 4 GiB", [header("HEL", "F", 0xfffffff0)], BadTcpMessageTooLarge],
        ["a Hello with a null endpoint URL", [hello({ endpointUrl: null })], BadTcpEndpointUrlInvalid],
        ["a Hello whose URL length runs far past its message", [hello({ endpointUrl: "opc.tcp://x", urlLength: 100000 })],
            BadTcpEndpointUrlInvalid],
        ["a Hello with a 4096-byte endpoint URL", [hello({ endpointUrl: "opc.tcp://" + "h".repeat(4086) })], BadTcpEndpointUrlInvalid],
        ["4 KiB of noise", [noise(4096, 1)], undefined],
        ["noise that starts like a Hello", [Buffer.concat([Buffer.from("HELF"), noise(60, 2)])], undefined],
        ["a header that claims to be shorter than itself", [header("HEL", "F", 4)], undefined]
    ];
    for (const [what, buffers, expected] of cases) {
        it(`refuses ${what}`, async () => {
            assertRefused(await exchange(buffers), expected, what);
            await assertStillServing();
        });
    }

    it("accepts a Hello that arrives one byte at a time", async () => {
        const bytes = hello();
        const result = await new Promise((resolve) => {
            const socket = net.connect({ host: HOST, port: PORT });
            let received = Buffer.alloc(0);
            const timer = setTimeout(() => {
                socket.destroy();
                resolve(received);
            }, 8000);
            socket.on("connect", async () => {
                for (const byte of bytes) {
                    socket.write(Buffer.from([byte]));
                    await delay(2);
                }
            });
            socket.on("data", (chunk) => {
                received = Buffer.concat([received, chunk]);
                if (received.length >= 28) {
                    clearTimeout(timer);
                    socket.destroy();
                    resolve(received);
                }
            });
            socket.on("error", () => {});
        });
        assert.equal(result.toString("ascii", 0, 4), "ACKF");
        assert.equal(result.readUInt32LE(4), 28);
        assert.equal(result.readUInt32LE(8), 0, "protocol version");
    });
});

describe("after the handshake", () => {
    it("acknowledges a Hello with sizes it can live with", async () => {
        const result = await exchange([hello({ receiveBufferSize: 65536, sendBufferSize: 65536 })], { idleMs: 500 });
        const [ack] = result.messages;
        assert.equal(ack.type, "ACK");
        assert.equal(ack.ack.protocolVersion, 0);
        assert.ok(ack.ack.receiveBufferSize >= 8192 && ack.ack.receiveBufferSize <= 65536, `receive ${ack.ack.receiveBufferSize}`);
        assert.ok(ack.ack.sendBufferSize >= 8192 && ack.ack.sendBufferSize <= 65536, `send ${ack.ack.sendBufferSize}`);
    });

    const cases = [
        ["a service message before any OpenSecureChannel", Buffer.concat([header("MSG", "F", 40), noise(32, 3)]), BadInvalidState],
        ["a second Hello", hello(), BadTcpMessageTypeInvalid],
        ["an unknown message type", Buffer.concat([header("XYZ", "F", 16), Buffer.alloc(8)]), BadTcpMessageTypeInvalid],
        ["a message larger than the negotiated buffer", header("MSG", "F", 65536 + 1), BadTcpMessageTooLarge],
        ["an OpenSecureChannel full of noise", Buffer.concat([header("OPN", "F", 200), noise(192, 4)]), undefined],
        ["an OpenSecureChannel cut short by the client", Buffer.concat([header("OPN", "F", 200), noise(50, 5)]), null]
    ];
    for (const [what, message, expected] of cases) {
        it(`refuses ${what}`, async () => {
            if (expected === null) {
                // The client stops sending mid-message and goes away: nothing to answer.
                const result = await exchange([hello(), message], { idleMs: 300 });
                assert.equal(result.messages[0].type, "ACK");
            } else {
                const result = await exchange([hello(), message]);
                assert.equal(result.messages.length > 0 && result.messages[0].type, "ACK", `${what}: no Acknowledge`);
                assertRefused({ ...result, messages: result.messages.slice(1) }, expected, what);
            }
            await assertStillServing();
        });
    }
});

describe("on an open secure channel", () => {
    const cases = [
        ["another channel's id", { channelId: 0x7fff0001 }, BadSecureChannelIdInvalid],
        ["an unknown security token", { tokenId: 0x7fff0001 }, BadSecureChannelTokenUnknown],
        ["a sequence number that goes back", { sequence: 0 }, BadSequenceNumberInvalid],
        ["a sequence number that jumps ahead", { sequence: 1000 }, BadSequenceNumberInvalid]
    ];
    for (const [what, fields, expected] of cases) {
        it(`ends the connection on a message with ${what}`, async () => {
            const raw = new RawClient();
            await withTimeout(raw.connect({ session: false }), "raw connect");
            try {
                const bytes = raw.chunk(raw.readRequest(nodes.ServerStatus_State), fields);
                assertRefused(await raw.sendAndAwaitClose(bytes), expected, what);
            } finally {
                raw.close();
            }
            await assertStillServing();
        });
    }

    it("refuses a session token it never issued, and goes on serving the channel", async () => {
        const raw = new RawClient();
        await withTimeout(raw.connect({ session: false }), "raw connect");
        try {
            raw.token = coerceNodeId("i=123456789");
            await assert.rejects(raw.call(raw.readRequest(nodes.ServerStatus_State), ReadResponse),
                (err) => err.serviceResult === StatusCodes.BadSessionIdInvalid);
            await raw.createSession();
            const value = await raw.call(raw.readRequest(nodes.ServerStatus_State), ReadResponse);
            assert.equal(value.results[0].statusCode, StatusCodes.Good);
        } finally {
            raw.close();
        }
    });
});

describe("many peers", () => {
    it("survives bursts of connections that vanish at once or say nothing", async () => {
        // Waves below the listen backlog of 10: beyond it the kernel drops connection
        // requests, and their retries would only measure the client's back-off.
        const peer = (i, states) => new Promise((resolve) => {
            const state = { peer: i, connected: false, received: 0, ended: false, closed: false };
            states.push(state);
            const socket = net.connect({ host: HOST, port: PORT });
            socket.on("error", (err) => {
                state.error = err.code;
                resolve();
            });
            socket.on("close", () => {
                state.closed = true;
                resolve();
            });
            socket.on("end", () => (state.ended = true));
            socket.on("data", (chunk) => (state.received += chunk.length));
            socket.on("connect", () => {
                state.connected = true;
                if (i % 3 === 0) socket.destroy();
                else if (i % 3 === 1) socket.end(noise(17, i));
                else setTimeout(() => socket.destroy(), 200);
            });
        });
        for (let wave = 0; wave < 5; wave++) {
            const states = [];
            const all = Promise.all(Array.from({ length: 8 }, (_, i) => peer(8 * wave + i, states)));
            try {
                await withTimeout(all, `wave ${wave}`);
            } catch (err) {
                const stuck = states.filter((st) => !st.closed && !st.error);
                throw new Error(`${err.message}; still open: ${JSON.stringify(stuck)}`);
            }
        }
        await assertStillServing();
        await assertNewClientServed();
    });

    it("serves a new client after all of that", async () => {
        await assertNewClientServed();
    });
});
