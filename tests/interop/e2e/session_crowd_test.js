"use strict";
// Strangers who create sessions and never activate them must not crowd a real client out
// of the example's 20 session places: such a session closes with its channel, and at the
// limit the oldest of them gives way to a new one, while activated sessions keep theirs.
// At the limit's own scale here; bench/session_crowd.js runs the longer figures.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const t = require("node-opcua-types");
const { StatusCodes } = require("node-opcua");
const { useServer, withTimeout } = require("./lib/client");
const { RawClient } = require("./lib/raw_client");
const { MAX_SESSIONS, stranger, strangers, recreating, backToBack, visit, closeAll } = require("./lib/session_crowd");
const { delayingRelay } = require("./lib/relay");
const nodes = require("./lib/nodes");

// "Within a few seconds": a served client takes milliseconds, a crowded-out one waits
// for the crowd's sessions to time out, a minute or more.
const SERVED_WITHIN_MS = 5000;
// The least a session never activated keeps its place at the limit.
const GRACE_MS = 500;

useServer();

async function assertServedSoon(what) {
    const started = Date.now();
    const failure = await visit();
    assert.equal(failure, null, `${what}: ${failure}`);
    assert.ok(Date.now() - started < SERVED_WITHIN_MS, `${what}: served only after ${Date.now() - started} ms`);
}

async function assertRead(raw, what) {
    const read = await withTimeout(raw.call(raw.readRequest(nodes.ServerStatus_State), t.ReadResponse), what);
    assert.equal(read.results[0].statusCode.value, StatusCodes.Good.value, what);
}

describe("sessions never activated", () => {
    it("close with their channels, so a new client gets a session at once", async () => {
        const crowd = await strangers(MAX_SESSIONS);
        const tokens = crowd.map((raw) => raw.token);
        await closeAll(crowd);
        await assertServedSoon("client after the crowd left");

        // The sessions are gone, not merely pushed aside: the director knows none of the
        // tokens. A session still alive would refuse its first activation on this channel
        // with BadSecureChannelIdInvalid instead.
        const probe = new RawClient();
        await withTimeout(probe.connect({ session: false }), "probe connect");
        try {
            for (const token of tokens) {
                probe.token = token;
                const answer = await withTimeout(probe.call(new t.ActivateSessionRequest({
                    userIdentityToken: new t.AnonymousIdentityToken({ policyId: "1" }), localeIds: []
                }), t.ActivateSessionResponse), "ActivateSession with a left stranger's token");
                assert.equal(answer.responseHeader.serviceResult.value, StatusCodes.BadSessionClosed.value);
            }
        } finally {
            probe.token = null;
            await probe.closeChannel();
        }
    });

    it("give way at the limit, oldest first, while an activated session keeps its place", async () => {
        const working = new RawClient();
        await withTimeout(working.connect(), "working client");
        let crowd = [];
        try {
            // One more than there is room for beside the working client: the last of
            // them, once the first have had their grace to be activated, already
            // displaces the first.
            crowd = await strangers(MAX_SESSIONS - 1);
            await new Promise((resolve) => setTimeout(resolve, GRACE_MS + 100));
            crowd.push(await stranger(`stranger ${MAX_SESSIONS}`));
            await assertServedSoon("client beside a crowd that keeps its channels");
            await assertRead(working, "the activated session after the crowd came");

            // The first stranger's channel has forgotten its session.
            await assert.rejects(withTimeout(crowd[0].call(crowd[0].readRequest(nodes.ServerStatus_State), t.ReadResponse),
                "displaced stranger's Read"), (err) => {
                assert.equal(err.serviceResult && err.serviceResult.value, StatusCodes.BadSessionIdInvalid.value, err.message);
                return true;
            });
        } finally {
            await closeAll(crowd);
            await withTimeout(working.call(new t.CloseSessionRequest({ deleteSubscriptions: true }), t.CloseSessionResponse),
                "CloseSession").catch(() => {});
            await working.closeChannel();
        }
    });

    it("re-created as they go leave a real client served at least 19 times in 20", async () => {
        // Every place held by a stranger, each of whom creates another session every 2 s
        // on its channel, in the place of its last one. Within their grace to be
        // activated the places are nobody's to take: the client comes after it.
        const crowd = await strangers(MAX_SESSIONS);
        const stop = recreating(crowd, 2000);
        await new Promise((resolve) => setTimeout(resolve, GRACE_MS + 100));
        const failures = [];
        try {
            for (let i = 0; i < 20; i++) {
                const failure = await visit();
                if (failure !== null) failures.push(failure);
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
        } finally {
            await stop();
            await closeAll(crowd);
        }
        assert.ok(failures.length <= 1, `served ${20 - failures.length} times in 20: ${failures.join("; ")}`);
    });

    // One channel holds one session never activated, whatever its pace: its next
    // CreateSession takes its own earlier one's place. Without it the stranger filled
    // every place within milliseconds and then took the client's new session before its
    // ActivateSession, 10 ms away, arrived.
    it("created back to back on one channel leave a client 10 ms away served at least 9 times in 10", async () => {
        const tries = Number(process.env.TRAVO_BACK_TO_BACK_TRIES || 10);
        const crowd = await strangers(1);
        const stop = backToBack(crowd);
        const relay = await delayingRelay();
        const failures = [];
        let created = 0;
        try {
            await new Promise((resolve) => setTimeout(resolve, 200));
            for (let i = 0; i < tries; i++) {
                const failure = await visit(relay.endpointUrl);
                if (failure !== null) failures.push(failure);
            }
        } finally {
            created = await stop();
            await relay.close();
            await closeAll(crowd);
        }
        console.log(`sessions: 1 channel created ${created} back to back, the client 10 ms away was served ${tries - failures.length} of ${tries}`);
        assert.ok(failures.length <= Math.ceil(tries / 20), `served ${tries - failures.length} times in ${tries}: ${failures.join("; ")}`);
    });
});
