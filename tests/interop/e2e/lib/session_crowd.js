"use strict";
// Strangers who create sessions and never activate them, and the real client who has to
// get a session beside them. Shared by the interop case, at the smallest scale that
// shows a fault, and by the opt-in run in bench/ with the full figures.

const t = require("node-opcua-types");
const { AttributeIds, StatusCodes } = require("node-opcua");
const { connectWithSession, closeQuietly, withTimeout } = require("./client");
const { RawClient, createSessionRequest } = require("./raw_client");
const nodes = require("./nodes");

// The example's limit of sessions.
const MAX_SESSIONS = 20;

function createRequest() {
    return createSessionRequest("never activated");
}

// A channel of its own and a session created on it, never activated.
async function stranger(what) {
    const raw = new RawClient();
    await withTimeout(raw.connect({ session: false }), `${what}: connect`);
    const created = await withTimeout(raw.call(createRequest(), t.CreateSessionResponse), `${what}: CreateSession`);
    raw.token = created.authenticationToken;
    return raw;
}

async function strangers(count) {
    const crowd = [];
    for (let i = 0; i < count; i++) crowd.push(await stranger(`stranger ${i + 1}`));
    return crowd;
}

// Each connection creates a new session every periodMs, never activating one, until
// stop() is called; stop resolves to the number of CreateSessions the server refused.
function recreating(crowd, periodMs) {
    let running = true;
    let refused = 0;
    const loops = crowd.map(async (raw, i) => {
        // Spread over the period, as independent attackers would be.
        await new Promise((resolve) => setTimeout(resolve, (periodMs * i) / crowd.length));
        while (running) {
            const started = Date.now();
            try {
                await withTimeout(raw.call(createRequest(), t.CreateSessionResponse), "re-created session");
            } catch (err) {
                if (!err.serviceResult) throw err;
                refused++;
            }
            await new Promise((resolve) => setTimeout(resolve, Math.max(0, periodMs - (Date.now() - started))));
        }
    });
    return async () => {
        running = false;
        await Promise.all(loops);
        return refused;
    };
}

// Channels that each create a session as soon as the last CreateSession is answered,
// never activating one, until stop() is called; stop resolves to the number created.
function backToBack(crowd) {
    let running = true;
    let created = 0;
    const loops = crowd.map(async (raw) => {
        while (running) {
            try {
                await withTimeout(raw.call(createRequest(), t.CreateSessionResponse), "session created back to back");
                created++;
            } catch (err) {
                if (!err.serviceResult) throw err;
            }
        }
    });
    return async () => {
        running = false;
        await Promise.all(loops);
        return created;
    };
}

// One real client's whole visit: a channel, an activated session, a Read, the goodbye;
// through the endpoint given (a relay's) or straight. Resolves to null when served, else
// to why not.
async function visit(endpointUrl) {
    let fresh = null;
    try {
        fresh = await connectWithSession(endpointUrl ? { endpointUrl } : {});
        const value = await withTimeout(
            fresh.session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
        return value.statusCode === StatusCodes.Good ? null : `Read ${value.statusCode.toString()}`;
    } catch (err) {
        return err.message;
    } finally {
        if (fresh) await closeQuietly(fresh.client, fresh.session).catch(() => {});
    }
}

// CloseSecureChannel on every connection: a channel left behind by a dropped connection
// would wait for its client, holding a channel slot the next case needs.
async function closeAll(crowd) {
    await Promise.all(crowd.map((raw) => raw.closeChannel()));
}

module.exports = { MAX_SESSIONS, stranger, strangers, recreating, backToBack, visit, closeAll };
