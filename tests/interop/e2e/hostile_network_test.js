"use strict";
// Crowds of connections against the example server, whose limit is 50 connections: a
// burst of 100 at once, a flood of short-lived connections beside a real client, and
// crowds many times the limit that re-open as soon as they are closed while a real client
// a network round trip away tries to get in. Every crowded connection must be answered
// or closed, never left hanging; the real client must keep being served throughout; and
// once the crowd is gone a new client gets in. TRAVO_CROWDS (200), TRAVO_CROWD_TRIES (10)
// and TRAVO_CROWD_PAUSE_MS (0) set the crowds' sizes, the real client's tries and the
// pause between them (bench/run_hostile.sh runs the full figures).

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const net = require("net");
const { AttributeIds, StatusCodes } = require("node-opcua");
const { connect, connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { HOST, PORT, delay } = require("./lib/endpoint");
const { ENDPOINT_URL } = require("./lib/endpoint");
const { hello, parseMessages } = require("./lib/uatcp");
const nodes = require("./lib/nodes");

let client;
let session;
useServer({
    setup: async () => {
        ({ client, session } = await connectWithSession());
    },
    teardown: () => closeQuietly(client, session)
});

async function assertReadServed(reader) {
    const value = await withTimeout(reader.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
    assert.equal(value.statusCode, StatusCodes.Good);
    assert.equal(value.value.value, 0);
}

async function assertNewClientServed() {
    const fresh = await connectWithSession();
    try {
        await assertReadServed(fresh.session);
    } finally {
        await closeQuietly(fresh.client, fresh.session);
    }
}

// One crowded connection that sends a Hello: resolves once it is acknowledged or closed
// (reset included), and goes on recording whether it was closed later; never rejects.
// A relay on a port of its own that holds every chunk 10 ms each way, as if the server
// were on another host. Resolves to { port, close }.
function delayingRelay(ms = 10) {
    const sockets = new Set();
    const relay = net.createServer((near) => {
        const far = net.connect({ host: HOST, port: PORT });
        for (const socket of [near, far]) {
            sockets.add(socket);
            socket.on("error", () => {});
            socket.on("close", () => sockets.delete(socket));
        }
        const forward = (from, to) => {
            from.on("data", (chunk) => setTimeout(() => to.write(chunk), ms));
            from.on("close", () => setTimeout(() => to.destroy(), ms));
        };
        forward(near, far);
        forward(far, near);
    });
    return new Promise((resolve) => {
        relay.listen(0, HOST, () => resolve({
            port: relay.address().port,
            close: () => {
                for (const socket of sockets) socket.destroy();
                return new Promise((done) => relay.close(done));
            }
        }));
    });
}

// Connections that re-open as soon as the server closes them: silent ones send nothing,
// trickling ones one byte of a Hello at once and then one every 2 s. Resolves to a
// function that stops them and gives the number of connections made.
function reconnectingCrowd(size, trickle) {
    const bytes = hello();
    let running = true;
    let made = 0;
    const live = new Set();
    const open = () => {
        if (!running) return;
        const socket = net.connect({ host: HOST, port: PORT });
        live.add(socket);
        let timer = null;
        let sent = 0;
        socket.on("connect", () => {
            made++;
            if (!trickle) return;
            socket.write(bytes.subarray(0, ++sent));
            timer = setInterval(() => {
                if (sent < bytes.length) socket.write(bytes.subarray(sent, ++sent));
            }, 2000);
        });
        socket.on("error", () => {});
        socket.on("close", () => {
            clearInterval(timer);
            live.delete(socket);
            setImmediate(open);
        });
    };
    for (let i = 0; i < size; i++) open();
    return async () => {
        running = false;
        for (const socket of live) socket.destroy();
        await delay(100);
        return made;
    };
}

// A real client behind the relay: a channel, a session and one Read, or a failure.
async function realClientGetsIn(relayPort) {
    let client;
    let session;
    try {
        client = await connect({ endpointUrl: ENDPOINT_URL.replace(`:${PORT}`, `:${relayPort}`) });
        session = await withTimeout(client.createSession(), "CreateSession/ActivateSession");
        await assertReadServed(session);
        return true;
    } catch (_) {
        return false;
    } finally {
        try {
            await closeQuietly(client, session);
        } catch (_) {
            // A client that never got in has nothing to close.
        }
    }
}

function crowdMember() {
    return new Promise((resolve) => {
        const socket = net.connect({ host: HOST, port: PORT });
        const member = { socket, acknowledged: false, closed: false };
        let received = Buffer.alloc(0);
        socket.on("connect", () => socket.write(hello()));
        socket.on("data", (chunk) => {
            received = Buffer.concat([received, chunk]);
            if (!member.acknowledged && parseMessages(received).some((m) => m.type === "ACK")) {
                member.acknowledged = true;
                resolve(member);
            }
        });
        const end = () => {
            member.closed = true;
            resolve(member);
        };
        socket.on("error", end);
        socket.on("close", end);
        socket.on("end", end);
    });
}

describe("crowds of connections", () => {
    it("answers or closes each of 100 connections made at once, then serves a new client", async () => {
        const crowd = await withTimeout(Promise.all(Array.from({ length: 100 }, crowdMember)), "the crowd's answers", 20000);
        try {
            assert.ok(crowd.some((m) => m.acknowledged), "nobody in the crowd was served");
            // A member acknowledged early may give way to a later one; what stays open
            // stays within the limit.
            await delay(500);
            const open = crowd.filter((m) => m.acknowledged && !m.closed).length;
            assert.ok(open <= 50, `${open} connections served beyond the limit of 50`);
            await assertReadServed(session);
        } finally {
            for (const member of crowd) member.socket.destroy();
        }
        // The server lets go of the crowd's places once it has gone.
        let lastError;
        for (let attempt = 0; attempt < 50; ++attempt) {
            try {
                await assertNewClientServed();
                return;
            } catch (error) {
                lastError = error;
                await delay(200);
            }
        }
        throw lastError;
    });

    const sizes = (process.env.TRAVO_CROWDS || "200").split(",").map(Number);
    const tries = Number(process.env.TRAVO_CROWD_TRIES || 10);
    // Between tries: spread over longer than the waiting pool's deadline, the tries meet a
    // crowd that the server has closed and that has come back.
    const pause = Number(process.env.TRAVO_CROWD_PAUSE_MS || 0);
    for (const size of sizes) {
        for (const trickle of [false, true]) {
            const kind = trickle ? "trickling" : "silent";
            it(`lets a client 10 ms away in beside ${size} ${kind} connections that re-open at once`, async () => {
                const relay = await delayingRelay();
                const stop = reconnectingCrowd(size, trickle);
                let gotIn = 0;
                let made = 0;
                try {
                    // The crowd is at its full strength before the first try.
                    await delay(1000);
                    for (let i = 0; i < tries; i++) {
                        if (await realClientGetsIn(relay.port)) gotIn++;
                        await assertReadServed(session);
                        await delay(pause);
                    }
                } finally {
                    made = await stop();
                    await relay.close();
                }
                console.log(`crowd: ${size} ${kind}, ${made} connections made, the real client got in ${gotIn} of ${tries}`);
                assert.ok(gotIn >= tries - Math.floor(tries / 20), `the real client got in ${gotIn} of ${tries} times`);
                await assertNewClientServed();
            });
        }
    }

    it("keeps serving a client while connections come and go in a flood", async () => {
        let flooding = true;
        let made = 0;
        const flood = (async () => {
            while (flooding) {
                // Waves of 40: connect, half a Hello or nothing, then drop.
                await Promise.all(Array.from({ length: 40 }, (_, i) => new Promise((resolve) => {
                    const socket = net.connect({ host: HOST, port: PORT });
                    socket.on("connect", () => {
                        made++;
                        if (i % 2 === 0) socket.write(hello().subarray(0, 20));
                        setTimeout(() => socket.destroy(), 5);
                    });
                    socket.on("error", () => {});
                    socket.on("close", resolve);
                })));
            }
        })();
        try {
            for (let i = 0; i < 100; ++i) await assertReadServed(session);
        } finally {
            flooding = false;
            await flood;
        }
        assert.ok(made >= 40, `only ${made} flood connections were made`);
        await assertNewClientServed();
    });
});
