"use strict";
// Crowds of connections against the example server, whose limit is 50 connections: a
// burst of 100 at once, and a flood of short-lived connections beside a real client.
// Every crowded connection must be answered or closed, never left hanging; the real
// client must keep being served throughout; and once the crowd is gone a new client
// gets in.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const net = require("net");
const { AttributeIds, StatusCodes } = require("node-opcua");
const { connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { HOST, PORT, delay } = require("./lib/endpoint");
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
