"use strict";
// Subscription requests with values no well-behaved client sends, their bytes altered by
// hand: each is answered for what it names, and the channel goes on serving.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const t = require("node-opcua-types");
const { StatusCodes } = require("node-opcua");
const { connectWithSession, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { RawClient } = require("./lib/raw_client");
const nodes = require("./lib/nodes");

useServer();

const REPORTING = 2;
const OUT_OF_RANGE = 7;

function uint32(value) {
    const b = Buffer.alloc(4);
    b.writeUInt32LE(value >>> 0, 0);
    return b;
}

// The body with the monitoring mode found next to `marker` (before it when `modeFirst`)
// written as `mode`: the peer's encoder does not write a mode outside the enumeration.
function withMode(body, marker, modeFirst, mode) {
    const pattern = modeFirst ? Buffer.concat([uint32(REPORTING), marker]) : Buffer.concat([marker, uint32(REPORTING)]);
    const at = body.indexOf(pattern);
    assert.ok(at > 0, "the mode is where the request puts it");
    const altered = Buffer.from(body);
    uint32(mode).copy(altered, modeFirst ? at : at + marker.length);
    return altered;
}

// The response, or { fault } for a ServiceFault.
async function answer(raw, body, ResponseClass) {
    try {
        return { response: await withTimeout(raw.callBody(body, ResponseClass), ResponseClass.schema.name) };
    } catch (err) {
        if (err.serviceResult === undefined) throw err;
        return { fault: err.serviceResult };
    }
}

describe("monitoring modes out of range", () => {
    it("refuses the item and the mode change alone, and the channel goes on", async () => {
        const raw = new RawClient();
        try {
            await raw.connect();
            const created = await raw.call(new t.CreateSubscriptionRequest({
                requestedPublishingInterval: 100, requestedLifetimeCount: 600, requestedMaxKeepAliveCount: 10,
                maxNotificationsPerPublish: 0, publishingEnabled: true, priority: 0
            }), t.CreateSubscriptionResponse);
            const subscriptionId = created.subscriptionId;

            const clientHandle = 0x13572468;
            const items = new t.CreateMonitoredItemsRequest({
                subscriptionId,
                timestampsToReturn: 2,
                itemsToCreate: [clientHandle, clientHandle + 1].map((handle) => ({
                    itemToMonitor: { nodeId: nodes.MyStoredVariable, attributeId: 13 },
                    monitoringMode: REPORTING,
                    requestedParameters: { clientHandle: handle, samplingInterval: 100, queueSize: 1, discardOldest: true }
                }))
            });
            // An item's mode comes just before its client handle.
            const body = withMode(raw.encode(items), uint32(clientHandle), true, OUT_OF_RANGE);
            const { response, fault } = await answer(raw, body, t.CreateMonitoredItemsResponse);
            assert.equal(fault, undefined);
            assert.deepEqual(response.results.map((r) => r.statusCode.name), ["BadMonitoringModeInvalid", "Good"]);

            const setMode = new t.SetMonitoringModeRequest({
                subscriptionId,
                monitoringMode: REPORTING,
                monitoredItemIds: [response.results[1].monitoredItemId]
            });
            // The request's mode follows its subscription id.
            const refused = await answer(raw, withMode(raw.encode(setMode), uint32(subscriptionId), false, OUT_OF_RANGE),
                t.SetMonitoringModeResponse);
            assert.equal(refused.fault, undefined);
            assert.equal(refused.response.responseHeader.serviceResult.name, "BadMonitoringModeInvalid");
            assert.deepEqual(refused.response.results, []);

            const read = await raw.call(raw.readRequest(nodes.MyStoredVariable), t.ReadResponse);
            assert.equal(read.results[0].statusCode.name, "Good");
        } finally {
            raw.close();
        }
        // And a client of its own is served as ever.
        const { client, session } = await connectWithSession();
        try {
            const value = await withTimeout(session.read({ nodeId: nodes.MyStoredVariable, attributeId: 13 }), "Read");
            assert.equal(value.statusCode, StatusCodes.Good);
        } finally {
            await closeQuietly(client, session);
        }
    });
});
