"use strict";
// The peer side: node-opcua clients on the one unsecured, anonymous endpoint the
// example offers, plus the per-file server fixture every test file shares.

const assert = require("node:assert/strict");
const { before, after, afterEach } = require("node:test");
const { AttributeIds, OPCUAClient, MessageSecurityMode, SecurityPolicy, StatusCodes } = require("node-opcua");
const { ServerProcess } = require("./server_process");
const { ENDPOINT_URL } = require("./endpoint");
const nodes = require("./nodes");

// Hang guards only: a healthy server answers in milliseconds.
const STEP_TIMEOUT_MS = 10000;

function withTimeout(promise, what, ms = STEP_TIMEOUT_MS) {
    let timer;
    const guard = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
    });
    return Promise.race([promise, guard]).finally(() => clearTimeout(timer));
}

function createClient(options = {}) {
    return OPCUAClient.create({
        endpointMustExist: false,
        securityMode: MessageSecurityMode.None,
        securityPolicy: SecurityPolicy.None,
        // A refused connection is a failure here, not something to retry for minutes.
        connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 200 },
        requestedSessionTimeout: 60000,
        defaultTransactionTimeout: STEP_TIMEOUT_MS,
        keepSessionAlive: false,
        ...options
    });
}

// endpointUrl: where to connect (a relay's), the example's own endpoint by default.
async function connect({ endpointUrl = ENDPOINT_URL, ...options } = {}) {
    const client = createClient(options);
    await withTimeout(client.connect(endpointUrl), "connect");
    return client;
}

async function connectWithSession(options = {}) {
    const client = await connect(options);
    const session = await withTimeout(client.createSession(), "CreateSession/ActivateSession");
    return { client, session };
}

// Sends a request as it stands (its header's token included) over the client's channel
// or, given a session, as that session. Resolves to { response } or, for a ServiceFault or
// a bad ServiceResult, { fault: <status code> }; an unanswered request rejects.
function transact(peer, request, what = request.schema.name) {
    const call = new Promise((resolve, reject) => {
        peer.performMessageTransaction(request, (err, response) => {
            if (err && (err.response || response)) {
                const answer = err.response || response;
                resolve({ fault: answer.responseHeader.serviceResult, response: answer });
            } else if (err) {
                reject(err);
            } else if (response.responseHeader.serviceResult.isNotGood()) {
                // A response whose header carries the refusal counts as a fault too.
                resolve({ fault: response.responseHeader.serviceResult, response });
            } else {
                resolve({ response });
            }
        });
    });
    return withTimeout(call, what);
}

// A client that comes now gets a channel and a session and is served.
async function assertNewClientServed() {
    const fresh = await connectWithSession();
    try {
        const value = await withTimeout(fresh.session.read({ nodeId: nodes.ServerStatus_State, attributeId: AttributeIds.Value }), "Read");
        assert.equal(value.statusCode, StatusCodes.Good);
        assert.equal(value.value.value, 0);
    } finally {
        await closeQuietly(fresh.client, fresh.session);
    }
}

async function closeQuietly(client, session) {
    if (session) {
        try {
            await withTimeout(session.close(true), "CloseSession");
        } catch (_) {
            // The case under test has failed already; the disconnect below still runs.
        }
    }
    if (client) await withTimeout(client.disconnect(), "disconnect");
}

// One server per test file: started before its first case, checked alive after each,
// and stopped at the end, where it must exit with code 0 as after any orderly stop.
// The file's own set-up and tear-down run inside the same hooks, since the runner does
// not wait for one root hook before it starts the next. The example unless binary,
// folder and port name another server (ServerProcess).
function useServer({ setup, teardown, binary, cwd, port } = {}) {
    const server = new ServerProcess(binary, { cwd, port });
    before(async () => {
        await server.start();
        if (setup) await setup(server);
    });
    afterEach(() => {
        assert.ok(server.isRunning(), `server died (${JSON.stringify(server.exit)}):\n${server.tail()}`);
    });
    after(async () => {
        let teardownError = null;
        try {
            if (teardown) await teardown(server);
        } catch (err) {
            teardownError = err;
        }
        const exit = await server.stop();
        // Null when it never started: that failure has been reported already.
        if (exit !== null) {
            assert.deepEqual(exit, { code: 0, signal: null },
                `server did not stop cleanly on SIGTERM (${JSON.stringify(exit)}):\n${server.tail()}`);
        }
        if (teardownError) throw teardownError;
    });
    return server;
}

module.exports = {
    transact, withTimeout, createClient, connect, connectWithSession, assertNewClientServed, closeQuietly, useServer,
    STEP_TIMEOUT_MS
};
