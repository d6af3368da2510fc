"use strict";
// Sessions and secure channels as a client lives them: create, activate, close, several
// sessions and clients at once, a session moved to a new channel, and the refusals a
// client meets when it gets the order or the identity wrong.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const {
    AttributeIds,
    StatusCodes,
    CreateSessionRequest,
    ActivateSessionRequest,
    ReadRequest,
    AnonymousIdentityToken,
    UserNameIdentityToken,
    IssuedIdentityToken,
    ApplicationType,
    TimestampsToReturn,
    ReadResponse,
    ActivateSessionResponse
} = require("node-opcua");
const { connect, connectWithSession, closeQuietly, useServer, withTimeout, transact, createClient } = require("./lib/client");
const { ENDPOINT_URL } = require("./lib/endpoint");
const t = require("node-opcua-types");
const { BinaryStream } = require("node-opcua-binary-stream");
const { decodeExpandedNodeId } = require("node-opcua-basic-types");
const { RawClient, createSessionRequest } = require("./lib/raw_client");
const { parseMessages } = require("./lib/uatcp");
const nodes = require("./lib/nodes");

useServer();

function readRequest(token, nodeId = nodes.ServerStatus_State) {
    return new ReadRequest({
        requestHeader: { authenticationToken: token, timeoutHint: 5000 },
        maxAge: 0,
        timestampsToReturn: TimestampsToReturn.Neither,
        nodesToRead: [{ nodeId, attributeId: AttributeIds.Value }]
    });
}

// CreateSession alone, so the test decides what the activation carries.
async function createOnly(client, requestedSessionTimeout = 60000) {
    const { response, fault } = await transact(client, new CreateSessionRequest({
        clientDescription: { applicationUri: "urn:travo:interop:client", applicationType: ApplicationType.Client },
        endpointUrl: ENDPOINT_URL,
        sessionName: "raw session",
        requestedSessionTimeout,
        maxResponseMessageSize: 0
    }));
    assert.equal(fault, undefined, `CreateSession refused: ${fault}`);
    return response;
}

function activateRequest(token, identity) {
    return new ActivateSessionRequest({
        requestHeader: { authenticationToken: token, timeoutHint: 5000 },
        localeIds: [],
        userIdentityToken: identity
    });
}

describe("session life cycle", () => {
    it("creates, activates, serves and closes a session", async () => {
        const { client, session } = await connectWithSession();
        try {
            assert.equal(session.sessionId.namespace, 1);
            assert.ok(!session.authenticationToken.isEmpty(), "authentication token is null");
            const value = await withTimeout(session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
            assert.equal(value.statusCode, StatusCodes.Good);
            assert.equal(value.value.value, 0);
            const token = session.authenticationToken;
            await withTimeout(session.close(), "CloseSession");

            // The closed session's token no longer opens anything.
            const { fault } = await transact(client, readRequest(token));
            assert.ok(fault === StatusCodes.BadSessionIdInvalid || fault === StatusCodes.BadSessionClosed,
                `read with a closed session's token: ${fault}`);
        } finally {
            await closeQuietly(client);
        }
    });

    it("revises the requested session timeout into its bounds", async () => {
        const client = await connect();
        try {
            const cases = [[1000, 60000], [90000.7, 90000], [3600000, 120000]];
            for (const [requested, revised] of cases) {
                const response = await createOnly(client, requested);
                assert.equal(response.revisedSessionTimeout, revised, `requested ${requested}`);
                assert.ok(response.serverEndpoints.length === 1);
                assert.equal(response.serverEndpoints[0].endpointUrl, ENDPOINT_URL);
            }
        } finally {
            await closeQuietly(client);
        }
    });

    it("refuses a service on a session that is created but not activated, and closes it", async () => {
        const client = await connect();
        try {
            const created = await createOnly(client);
            const { fault } = await transact(client, readRequest(created.authenticationToken));
            assert.equal(fault, StatusCodes.BadSessionNotActivated);
            const activate = activateRequest(created.authenticationToken, new AnonymousIdentityToken({ policyId: "1" }));
            const late = await transact(client, activate);
            assert.ok(late.fault === StatusCodes.BadSessionClosed || late.fault === StatusCodes.BadSessionIdInvalid,
                `activation after the refusal: ${late.fault}`);
        } finally {
            await closeQuietly(client);
        }
    });

    it("refuses identity tokens the endpoint does not offer, and then accepts the right one", async () => {
        const client = await connect();
        try {
            const created = await createOnly(client);
            const token = created.authenticationToken;
            const refused = [
                ["anonymous under the user-name policy", new AnonymousIdentityToken({ policyId: "2" })],
                ["anonymous with an unknown policy", new AnonymousIdentityToken({ policyId: "64" })],
                ["anonymous with a non-numeric policy", new AnonymousIdentityToken({ policyId: "anonymous" })],
                ["user name, not offered", new UserNameIdentityToken({ policyId: "2", userName: "user", password: Buffer.from("pw") })],
                ["an issued token", new IssuedIdentityToken({ policyId: "1", tokenData: Buffer.from("token") })]
            ];
            for (const [what, identity] of refused) {
                const { fault } = await transact(client, activateRequest(token, identity));
                assert.equal(fault, StatusCodes.BadIdentityTokenInvalid, what);
            }
            const { response, fault } = await transact(client, activateRequest(token, new AnonymousIdentityToken({ policyId: "1" })));
            assert.equal(fault, undefined);
            assert.equal(response.responseHeader.serviceResult, StatusCodes.Good);
            const read = await transact(client, readRequest(token));
            assert.equal(read.response.results[0].statusCode, StatusCodes.Good);
        } finally {
            await closeQuietly(client);
        }
    });

    it("keeps several sessions on one channel apart", async () => {
        const client = await connect();
        try {
            const first = await withTimeout(client.createSession(), "CreateSession");
            const second = await withTimeout(client.createSession(), "CreateSession");
            assert.notEqual(first.sessionId.toString(), second.sessionId.toString());
            assert.notEqual(first.authenticationToken.toString(), second.authenticationToken.toString());
            await withTimeout(first.close(), "CloseSession");
            const value = await withTimeout(second.read({ nodeId: nodes.NamespaceArray, attributeId: AttributeIds.Value }), "Read");
            assert.equal(value.statusCode, StatusCodes.Good);
            assert.deepEqual(value.value.value, nodes.NAMESPACES);
            await withTimeout(second.close(), "CloseSession");
        } finally {
            await closeQuietly(client);
        }
    });

    it("moves a session to a new secure channel when the client reactivates it there", async () => {
        const first = createClient({ keepPendingSessionsOnDisconnect: true });
        await withTimeout(first.connect(ENDPOINT_URL), "connect");
        const session = await withTimeout(first.createSession(), "CreateSession");
        const token = session.authenticationToken;
        const second = await connect();
        try {
            await withTimeout(second.reactivateSession(session), "ActivateSession on another channel");
            await withTimeout(first.disconnect(), "disconnect");
            const value = await withTimeout(session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
            assert.equal(value.statusCode, StatusCodes.Good);
            assert.ok(session.authenticationToken.toString() === token.toString());
            await withTimeout(session.close(), "CloseSession");
        } finally {
            await closeQuietly(second);
        }
    });
});

describe("secure channels and clients", () => {
    it("serves a new client after one closed its channel without closing its session", async () => {
        const first = createClient({ keepPendingSessionsOnDisconnect: true });
        await withTimeout(first.connect(ENDPOINT_URL), "connect");
        await withTimeout(first.createSession(), "CreateSession");
        await withTimeout(first.disconnect(), "disconnect");

        const { client, session } = await connectWithSession();
        try {
            const value = await withTimeout(session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
            assert.equal(value.value.value, 0);
        } finally {
            await closeQuietly(client, session);
        }
    });

    it("closes the connection after CloseSecureChannel", async () => {
        const raw = new RawClient();
        await withTimeout(raw.connect({ session: false }), "raw connect");
        assert.equal(await raw.closeChannel(), true, "connection still open after CloseSecureChannel");
    });

    it("keeps a session whose channel was closed, for the client to activate on a new one", async () => {
        const first = new RawClient();
        await withTimeout(first.connect(), "raw connect");
        const token = first.token;
        assert.equal(await first.closeChannel(), true);

        const second = new RawClient();
        await withTimeout(second.connect({ session: false }), "raw connect");
        try {
            second.token = token;
            const read = second.readRequest(nodes.ServerStatus_State);
            // The session is not yet bound to the new channel: refused until activated there.
            await assert.rejects(second.call(read, ReadResponse), (err) => {
                assert.equal(err.serviceResult, StatusCodes.BadSessionIdInvalid, err.message);
                return true;
            });
        } finally {
            second.close();
        }
        const third = new RawClient();
        await withTimeout(third.connect({ session: false }), "raw connect");
        try {
            third.token = token;
            const activated = await withTimeout(third.call(new ActivateSessionRequest({
                userIdentityToken: new AnonymousIdentityToken({ policyId: "1" }), localeIds: [] }), ActivateSessionResponse), "ActivateSession");
            assert.equal(activated.responseHeader.serviceResult, StatusCodes.Good);
            const value = await withTimeout(third.call(third.readRequest(nodes.ServerStatus_State), ReadResponse), "Read");
            assert.equal(value.results[0].statusCode, StatusCodes.Good);
            assert.equal(value.results[0].value.value, 0);
        } finally {
            third.close();
        }
    });

    it("serves two clients at once, each with its own answers", async () => {
        const a = await connectWithSession();
        const b = await connectWithSession();
        try {
            // Each client writes its own value and reads it back, interleaved with the other.
            const run = async ({ session }, nodeId, base) => {
                for (let i = 0; i < 25; i++) {
                    const value = base + i;
                    const written = await withTimeout(session.write({
                        nodeId,
                        attributeId: AttributeIds.Value,
                        value: { value: { dataType: "UInt32", value } }
                    }), "Write");
                    assert.equal(written, StatusCodes.Good);
                    const read = await withTimeout(session.read({ nodeId, attributeId: AttributeIds.Value }), "Read");
                    assert.equal(read.value.value, value);
                }
            };
            await Promise.all([run(a, nodes.MyStoredVariable, 1000), run(b, nodes.MySynchronousVariable, 5000)]);
            assert.notEqual(a.session.sessionId.toString(), b.session.sessionId.toString());
        } finally {
            await closeQuietly(a.client, a.session);
            await closeQuietly(b.client, b.session);
        }
    });

    it("answers requests that a client has in flight together", async () => {
        const { client, session } = await connectWithSession();
        try {
            const ids = [nodes.ServerStatus_State, nodes.NamespaceArray, nodes.MyStoredVariable, nodes.BuildInfo_ProductName];
            const reads = [];
            for (let i = 0; i < 40; i++) {
                reads.push(session.read({ nodeId: ids[i % ids.length], attributeId: AttributeIds.BrowseName }));
            }
            const results = await withTimeout(Promise.all(reads), "40 concurrent reads");
            const expected = ["State", "NamespaceArray", "MyStoredVariable", "ProductName"];
            results.forEach((r, i) => {
                assert.equal(r.statusCode, StatusCodes.Good);
                assert.equal(r.value.value.name, expected[i % expected.length]);
            });
        } finally {
            await closeQuietly(client, session);
        }
    });
});


// A raw channel whose answers are told apart by their request ids, so that requests can
// be in flight together and some of them never answered.
class AnsweredById {
    constructor(raw) {
        this.raw = raw;
        this.answers = new Map();
        this.waiters = new Map();
        raw.socket.removeAllListeners("data");
        raw.socket.on("data", (chunk) => {
            raw.received = Buffer.concat([raw.received, chunk]);
            for (const message of parseMessages(raw.received)) {
                raw.received = raw.received.subarray(message.size);
                if (message.type !== "MSG") throw new Error(`answered with ${message.type} ${message.error}`);
                const id = message.body.readUInt32LE(12);
                const waiter = this.waiters.get(id);
                this.waiters.delete(id);
                if (waiter) waiter(message.body.subarray(16));
                else this.answers.set(id, message.body.subarray(16));
            }
        });
    }

    // The request as one chunk, and its request id.
    frame(request) {
        const id = this.raw.requestId;
        return { id, bytes: this.raw.chunk(request) };
    }

    // The body of the answer to request id.
    async answer(id) {
        const body = this.answers.get(id) || await withTimeout(new Promise((resolve) => this.waiters.set(id, resolve)),
            `answer to request ${id}`);
        this.answers.delete(id);
        return body;
    }

    // The status in the header every response starts with.
    serviceResult(body) {
        const stream = new BinaryStream(body);
        decodeExpandedNodeId(stream);
        const header = new t.ResponseHeader();
        header.decode(stream);
        return header.serviceResult;
    }

    // The answer as an object of Class; a ServiceFault rejects with its status.
    async call(request, Class) {
        const { id, bytes } = this.frame(request);
        this.raw.socket.write(bytes);
        return this.raw.decode(await this.answer(id), Class);
    }

    async openSession() {
        this.raw.token = null;
        const created = await this.call(createSessionRequest("one of many on a channel"), t.CreateSessionResponse);
        this.raw.token = created.authenticationToken;
        await this.call(new t.ActivateSessionRequest({
            userIdentityToken: new t.AnonymousIdentityToken({ policyId: "1" }),
            localeIds: []
        }), t.ActivateSessionResponse);
    }
}

describe("one channel through many sessions", () => {
    // Many more requests behind the closes than a channel lets its client have in flight
    // at once: those that reach the channel after it has heard of the close are answered.
    const ROUNDS = 100;
    const PUBLISHES = 4;
    const BEHIND_CLOSE = 8;

    it("serves a new session after many closed with Publishes outstanding and requests queued behind their close", async () => {
        const raw = new RawClient();
        try {
            await raw.connect({ session: false });
            const channel = new AnsweredById(raw);
            for (let round = 0; round < ROUNDS; round++) {
                await channel.openSession();
                // Nothing falls due before the session closes: the Publishes stay with it.
                await channel.call(new t.CreateSubscriptionRequest({
                    requestedPublishingInterval: 60000, requestedLifetimeCount: 30, requestedMaxKeepAliveCount: 10,
                    maxNotificationsPerPublish: 0, publishingEnabled: true, priority: 0
                }), t.CreateSubscriptionResponse);
                const publishes = [];
                for (let i = 0; i < PUBLISHES; i++) {
                    const { id, bytes } = channel.frame(new t.PublishRequest({ subscriptionAcknowledgements: [] }));
                    raw.socket.write(bytes);
                    publishes.push(id);
                }
                // The close and, in the same write, requests of the session it closes.
                const close = channel.frame(new t.CloseSessionRequest({ deleteSubscriptions: true }));
                const behind = [close.bytes];
                for (let i = 0; i < BEHIND_CLOSE; i++) {
                    const request = i % 2 === 0 ? new t.PublishRequest({ subscriptionAcknowledgements: [] })
                        : raw.readRequest(nodes.ServerStatus_State);
                    behind.push(channel.frame(request).bytes);
                }
                raw.socket.write(Buffer.concat(behind));
                const closed = await channel.answer(close.id);
                assert.equal(channel.serviceResult(closed).name, "Good", `the close of round ${round}`);
                // Each Publish the session held is answered as it closes, none refused.
                for (const id of publishes) {
                    assert.equal(channel.serviceResult(await channel.answer(id)).name, "BadNoSubscription",
                        `a Publish of round ${round}`);
                }
            }
            // What was answered of the requests behind the closes was answered for its
            // session, not refused for want of room.
            const refused = [...channel.answers.values()]
                .filter((body) => channel.serviceResult(body).name === "BadResourceUnavailable").length;
            assert.equal(refused, 0, `${refused} requests refused as if the channel had too many in flight`);
            await channel.openSession();
            const read = await channel.call(raw.readRequest(nodes.ServerStatus_State), t.ReadResponse);
            assert.equal(read.responseHeader.serviceResult.name, "Good");
            assert.equal(read.results[0].statusCode.name, "Good");
        } finally {
            raw.close();
        }
    });
});
