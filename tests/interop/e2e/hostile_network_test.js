"use strict";
// Crowds of connections against the example server, whose limit is 50 connections: a
// burst of 100 at once, a flood of short-lived connections beside a real client, and
// crowds many times the limit that re-open as soon as they are closed while a real client
// a network round trip away tries to get in. Every crowded connection must be answered
// or closed, never left hanging; the real client must keep being served throughout; and
// once the crowd is gone a new client gets in. Beside them: crowds whose connections
// each send a whole Hello and then nothing, a stranger opening such connections one after
// the other while a client takes 50 ms before its OpenSecureChannel, and crowds from
// another address (127.0.0.2). TRAVO_CROWDS (200), TRAVO_CROWD_TRIES (10) and
// TRAVO_CROWD_PAUSE_MS (0) set the silent and trickling crowds' sizes, the real client's
// tries and the pause between them; TRAVO_HELLO_CROWDS (100:20,400:5, sizes and tries),
// TRAVO_PATIENT_TRIES (10), TRAVO_SOURCE_CROWD (1000) and TRAVO_SOURCE_TRIES (20) those of
// the others (bench/run_hostile.sh runs the full figures).

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const net = require("net");
const { AttributeIds, StatusCodes } = require("node-opcua");
const { connect, connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { HOST, PORT, delay } = require("./lib/endpoint");
const { ENDPOINT_URL } = require("./lib/endpoint");
const { hello, parseMessages } = require("./lib/uatcp");
const nodes = require("./lib/nodes");
const { delayingRelay } = require("./lib/relay");
const { RawClient } = require("./lib/raw_client");
const t = require("node-opcua-types");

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

// Connections that re-open as soon as the server closes them: silent ones send nothing,
// trickling ones one byte of a Hello at once and then one every 2 s, "hello" ones a whole
// Hello and then nothing. localAddress: the address they come from. Resolves to a
// function that stops them and gives the number of connections made.
function reconnectingCrowd(size, kind, localAddress = HOST) {
    const bytes = hello();
    let running = true;
    let made = 0;
    const live = new Set();
    const open = () => {
        if (!running) return;
        const socket = net.connect({ host: HOST, port: PORT, localAddress });
        live.add(socket);
        let timer = null;
        let sent = 0;
        socket.on("connect", () => {
            made++;
            if (kind === "hello") socket.write(bytes);
            if (kind !== "trickling") return;
            socket.write(bytes.subarray(0, ++sent));
            timer = setInterval(() => {
                if (sent < bytes.length) socket.write(bytes.subarray(sent, ++sent));
            }, 2000);
        });
        // What the server sends is read and dropped, so that its close is seen.
        socket.resume();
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

// A stranger that opens connections one after the other as fast as the server answers
// them, each a whole Hello and then nothing, and keeps them open until the server closes
// them. Resolves to a function that stops it and gives the number of connections made.
function helloThenIdleStranger() {
    let running = true;
    let made = 0;
    const live = new Set();
    const loop = (async () => {
        while (running) {
            await new Promise((resolve) => {
                const socket = net.connect({ host: HOST, port: PORT });
                live.add(socket);
                let received = Buffer.alloc(0);
                socket.on("connect", () => {
                    made++;
                    socket.write(hello());
                });
                socket.on("data", (chunk) => {
                    received = Buffer.concat([received, chunk]);
                    if (parseMessages(received).some((m) => m.type === "ACK")) resolve();
                });
                socket.on("error", resolve);
                socket.on("close", () => {
                    live.delete(socket);
                    resolve();
                });
            });
        }
    })();
    return async () => {
        running = false;
        for (const socket of live) socket.destroy();
        await loop;
        return made;
    };
}

// A client that waits pauseMs between the Acknowledge of its Hello and its
// OpenSecureChannel, then activates a session and reads; true when served.
async function patientClientGetsIn(pauseMs) {
    const raw = new RawClient();
    try {
        await withTimeout(raw.connectSocket(), "Hello");
        await delay(pauseMs);
        const opn = await withTimeout(raw.openChannel(), "OpenSecureChannel");
        if (opn.type !== "OPN") return false;
        await withTimeout(raw.createSession(), "CreateSession/ActivateSession");
        const read = await withTimeout(raw.call(raw.readRequest(nodes.ServerStatus_State), t.ReadResponse), "Read");
        // An activated session left behind would hold a place for its whole time-out.
        await withTimeout(raw.call(new t.CloseSessionRequest({ deleteSubscriptions: true }), t.CloseSessionResponse),
            "CloseSession");
        return read.results[0].statusCode.value === StatusCodes.Good.value;
    } catch (_) {
        return false;
    } finally {
        if (raw.socket) await raw.closeChannel(1000);
    }
}

// Served at least 19 times in 20: one miss in 10 or 20 tries.
function assertMostlyServed(gotIn, tries, what) {
    assert.ok(gotIn >= tries - Math.ceil(tries / 20), `${what}: the real client got in ${gotIn} of ${tries} times`);
}

// A real client, behind the relay when given its endpoint: a channel, a session and one
// Read, or a failure.
async function realClientGetsIn(endpointUrl = ENDPOINT_URL) {
    let client;
    let session;
    try {
        client = await connect({ endpointUrl });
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

// One crowded connection that sends a Hello: resolves once it is acknowledged or closed
// (reset included), and goes on recording whether it was closed later; never rejects.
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
        for (const kind of ["silent", "trickling"]) {
            it(`lets a client 10 ms away in beside ${size} ${kind} connections that re-open at once`, async () => {
                const relay = await delayingRelay();
                const stop = reconnectingCrowd(size, kind);
                let gotIn = 0;
                let made = 0;
                try {
                    // The crowd is at its full strength before the first try.
                    await delay(1000);
                    for (let i = 0; i < tries; i++) {
                        if (await realClientGetsIn(relay.endpointUrl)) gotIn++;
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

    // A whole Hello gives a connection no place before the limit has one for it: the
    // crowd's waiting Hellos queue with the client's, and a placed connection gives way
    // only after a round trip's grace. Without it a client's place went to the next Hello
    // while its OpenSecureChannel was on the way.
    // size:tries; the client waits its turn in line behind the crowd's Hellos, 50 places
    // each grace of 500 ms, so the larger crowd takes seconds a try.
    const helloCrowds = (process.env.TRAVO_HELLO_CROWDS || "100:20,400:5").split(",").map((c) => c.split(":").map(Number));
    for (const [size, helloTries = 10] of helloCrowds) {
        it(`lets a client 10 ms away in beside ${size} connections that re-open at once, each a whole Hello and then nothing`, async () => {
            const relay = await delayingRelay();
            const stop = reconnectingCrowd(size, "hello");
            let gotIn = 0;
            let made = 0;
            try {
                await delay(1000);
                for (let i = 0; i < helloTries; i++) {
                    if (await realClientGetsIn(relay.endpointUrl)) gotIn++;
                    await assertReadServed(session);
                }
            } finally {
                made = await stop();
                await relay.close();
            }
            console.log(`crowd: ${size} hello-then-nothing, ${made} connections made, the real client got in ${gotIn} of ${helloTries}`);
            assertMostlyServed(gotIn, helloTries, `beside ${size} hello-then-nothing`);
            await assertNewClientServed();
        });
    }

    it("keeps a client's place while it waits 50 ms after its Acknowledge beside a stranger opening Hello-then-idle connections", async () => {
        const tries = Number(process.env.TRAVO_PATIENT_TRIES || 10);
        const stop = helloThenIdleStranger();
        let gotIn = 0;
        let made = 0;
        try {
            await delay(500);
            for (let i = 0; i < tries; i++) {
                if (await patientClientGetsIn(50)) gotIn++;
            }
        } finally {
            made = await stop();
        }
        console.log(`crowd: 1 hello-then-idle stranger, ${made} connections made, the patient client got in ${gotIn} of ${tries}`);
        assertMostlyServed(gotIn, tries, "beside a hello-then-idle stranger");
        await assertNewClientServed();
    });

    // No address holds more than a quarter of the waiting pool while others wait: the
    // crowd from 127.0.0.2 gives way to the client from 127.0.0.1, however young it is.
    const sourceCrowd = Number(process.env.TRAVO_SOURCE_CROWD || 1000);
    const sourceTries = Number(process.env.TRAVO_SOURCE_TRIES || 20);
    for (const kind of ["silent", "trickling"]) {
        it(`lets a client in beside ${sourceCrowd} ${kind} connections from another address that re-open at once`, async () => {
            const stop = reconnectingCrowd(sourceCrowd, kind, "127.0.0.2");
            let gotIn = 0;
            let made = 0;
            try {
                await delay(1000);
                for (let i = 0; i < sourceTries; i++) {
                    if (await realClientGetsIn()) gotIn++;
                }
            } finally {
                made = await stop();
            }
            console.log(`crowd: ${sourceCrowd} ${kind} from 127.0.0.2, ${made} connections made, the real client got in ${gotIn} of ${sourceTries}`);
            assertMostlyServed(gotIn, sourceTries, `beside ${sourceCrowd} ${kind} from another address`);
            await assertNewClientServed();
        });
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
