"use strict";
// Sessions against careless and hostile clients: the nonces and tokens the server hands
// out, identity tokens that say nothing, activations that name no session, and strangers
// who try a session's token from their own channels. After each, a new client must still
// get a channel and a session.

const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const { describe, it } = require("node:test");
const t = require("node-opcua-types");
const { AttributeIds, NodeId, NodeIdType, StatusCodes } = require("node-opcua");
const { connect, connectWithSession, closeQuietly, useServer, withTimeout, transact } = require("./lib/client");
const { RawClient, createSessionRequest } = require("./lib/raw_client");
const nodes = require("./lib/nodes");

// The example's limit of secure channels.
const MAX_CHANNELS = 40;

useServer();

function createRequest() {
    return createSessionRequest("hostile session");
}

function activateRequest(identity = new t.AnonymousIdentityToken({ policyId: "1" })) {
    return new t.ActivateSessionRequest({ userIdentityToken: identity, localeIds: [] });
}

function readRequest(token) {
    return new t.ReadRequest({
        requestHeader: { authenticationToken: token, timeoutHint: 5000 },
        maxAge: 0,
        timestampsToReturn: 3,
        nodesToRead: [{ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }]
    });
}

async function rawChannel(what) {
    const raw = new RawClient();
    await withTimeout(raw.connect({ session: false }), what);
    return raw;
}

// Refused with a ServiceFault carrying the status, the channel kept.
async function assertFault(promise, status, what) {
    await assert.rejects(promise, (err) => {
        assert.equal(err.serviceResult && err.serviceResult.value, status.value, `${what}: ${err.message}`);
        return true;
    });
}

async function assertRawSessionServes(raw, what) {
    const value = await withTimeout(raw.call(raw.readRequest(nodes.ServerStatus_State), t.ReadResponse), what);
    assert.equal(value.results[0].statusCode.value, StatusCodes.Good.value, what);
    assert.equal(value.results[0].value.value, 0, what);
}

// What a session and its channel hold is given back, so that the cases after this one
// find every channel and session slot free again.
async function release(raw) {
    if (raw.token) {
        await withTimeout(raw.call(new t.CloseSessionRequest({ deleteSubscriptions: true }), t.CloseSessionResponse),
            "CloseSession").catch(() => {});
    }
    await raw.closeChannel();
}

async function assertNewClientServed() {
    const { client, session } = await connectWithSession();
    try {
        const value = await withTimeout(session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
        assert.equal(value.statusCode, StatusCodes.Good);
        assert.equal(value.value.value, 0);
    } finally {
        await closeQuietly(client, session);
    }
}

describe("refused activations", () => {
    it("leave no channel marked as carrying a session, so new clients still get one", async () => {
        // One channel with a session that is created and never activated...
        const owner = await rawChannel("owner's channel");
        const strangers = [];
        try {
            const created = await withTimeout(owner.call(createRequest(), t.CreateSessionResponse), "CreateSession");
            const token = created.authenticationToken;

            // ...and every other channel the server allows, each trying a guessed token and
            // then the real one. The session only takes its first activation from its own
            // channel, so every attempt is refused.
            for (let i = 1; i < MAX_CHANNELS; i++) {
                const stranger = await rawChannel(`channel ${i + 1}`);
                strangers.push(stranger);
                const guesses = [new NodeId(NodeIdType.NUMERIC, i, 0), new NodeId(NodeIdType.GUID, crypto.randomUUID(), 0)];
                stranger.token = guesses[i % 2];
                const guessed = await withTimeout(stranger.call(activateRequest(), t.ActivateSessionResponse), "guessed token");
                assert.equal(guessed.responseHeader.serviceResult.value, StatusCodes.BadSessionClosed.value, `channel ${i + 1}`);
                stranger.token = token;
                await assertFault(withTimeout(stranger.call(activateRequest(), t.ActivateSessionResponse), "stolen token"),
                    StatusCodes.BadSecureChannelIdInvalid, `channel ${i + 1}`);
            }

            // Every channel slot is taken; the oldest channel without a session makes room.
            await assertNewClientServed();

            // The strangers changed nothing: the owner activates its session as ever.
            owner.token = token;
            const activated = await withTimeout(owner.call(activateRequest(), t.ActivateSessionResponse), "ActivateSession");
            assert.equal(activated.responseHeader.serviceResult.value, StatusCodes.Good.value);
            await assertRawSessionServes(owner, "owner's Read");
        } finally {
            for (const stranger of strangers) stranger.close();
            await release(owner);
        }
    });
});

describe("nonces and tokens", () => {
    it("answer CreateSession and ActivateSession with 32 fresh nonce bytes and a token no one can count to", async () => {
        const nonces = new Set();
        const tokens = new Set();
        for (let i = 0; i < 2; i++) {
            const raw = await rawChannel("raw connect");
            try {
                const { created, activated } = await withTimeout(raw.createSession(), "CreateSession/ActivateSession");
                for (const nonce of [created.serverNonce, activated.serverNonce]) {
                    assert.ok(Buffer.isBuffer(nonce), "null server nonce");
                    assert.equal(nonce.length, 32);
                    nonces.add(nonce.toString("hex"));
                }
                assert.equal(created.authenticationToken.identifierType, NodeIdType.GUID);
                assert.equal(created.authenticationToken.namespace, 0);
                tokens.add(created.authenticationToken.toString());
                await assertRawSessionServes(raw, "Read");
            } finally {
                await release(raw);
            }
        }
        assert.equal(nonces.size, 4, "a nonce came twice");
        assert.equal(tokens.size, 2, "two sessions with one token");
    });
});

describe("activations that say little", () => {
    it("admits a null identity token as anonymous", async () => {
        const client = await connect();
        try {
            const { response: created } = await transact(client, createRequest());
            const token = created.authenticationToken;
            const request = activateRequest(null);
            request.requestHeader.authenticationToken = token;
            const { response, fault } = await transact(client, request);
            assert.equal(fault, undefined, `null identity token refused: ${fault}`);
            assert.equal(response.serverNonce.length, 32);
            const read = await transact(client, readRequest(token));
            assert.equal(read.response.results[0].statusCode, StatusCodes.Good);
            await transact(client, new t.CloseSessionRequest({ requestHeader: { authenticationToken: token }, deleteSubscriptions: true }));
        } finally {
            await closeQuietly(client);
        }
    });

    it("admits an identity token without a body as anonymous", async () => {
        const raw = await rawChannel("raw connect");
        try {
            const created = await withTimeout(raw.call(createRequest(), t.CreateSessionResponse), "CreateSession");
            raw.token = created.authenticationToken;
            // The null token goes on the wire as 00 00 00 just before the user token
            // signature (two null strings); it becomes AnonymousIdentityToken's encoding id
            // with no body.
            const body = raw.encode(activateRequest(null));
            const at = body.length - 8 - 3;
            assert.equal(body.subarray(at, at + 3).toString("hex"), "000000");
            const noBody = Buffer.from([0x01, 0x00, 0x41, 0x01, 0x00]);
            const patched = Buffer.concat([body.subarray(0, at), noBody, body.subarray(at + 3)]);
            const activated = await withTimeout(raw.callBody(patched, t.ActivateSessionResponse), "ActivateSession");
            assert.equal(activated.responseHeader.serviceResult.value, StatusCodes.Good.value);
            await assertRawSessionServes(raw, "Read");
        } finally {
            await release(raw);
        }
    });

    it("answers an ActivateSession naming no session BadSessionIdInvalid and keeps the channel", async () => {
        const raw = await rawChannel("raw connect");
        try {
            raw.token = null;  // the request keeps its null NodeId
            await assertFault(withTimeout(raw.call(activateRequest(), t.ActivateSessionResponse), "ActivateSession"),
                StatusCodes.BadSessionIdInvalid, "null authentication token");
            await withTimeout(raw.createSession(), "CreateSession/ActivateSession on the same channel");
            await assertRawSessionServes(raw, "Read");
        } finally {
            await release(raw);
        }
        await assertNewClientServed();
    });
});
