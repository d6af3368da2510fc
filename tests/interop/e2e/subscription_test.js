"use strict";
// Subscriptions as a client drives them with its publish loop: data changes of a value
// that moves on its own and of one the client writes, monitored items modified,
// disabled and deleted, keep-alives and their rhythm after data, and the revisions and
// refusals of the services, filters of other kinds among them.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const {
    AttributeIds,
    ClientSubscription,
    CreateMonitoredItemsRequest,
    CreateSubscriptionRequest,
    DataType,
    DeleteSubscriptionsRequest,
    EventFilter,
    ModifyMonitoredItemsRequest,
    ModifySubscriptionRequest,
    MonitoringMode,
    PublishRequest,
    RepublishRequest,
    SetPublishingModeRequest,
    StatusCodes,
    TimestampsToReturn
} = require("node-opcua");
const { connectWithSession, closeQuietly, useServer, withTimeout, transact } = require("./lib/client");
const { delay } = require("./lib/endpoint");
const nodes = require("./lib/nodes");

let client;
let session;
useServer({
    setup: async () => {
        ({ client, session } = await connectWithSession());
    },
    teardown: () => closeQuietly(client, session)
});

// The example's timer ticks every 100 ms: intervals are revised up to multiples of it.
const TICK_MS = 100;
// Hang guard for waiting on notifications; a healthy server sends them within a few ticks.
const NOTIFICATION_TIMEOUT_MS = 8000;

async function subscribe(options = {}) {
    const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: TICK_MS,
        requestedLifetimeCount: 600,
        requestedMaxKeepAliveCount: 10,
        maxNotificationsPerPublish: 0,
        publishingEnabled: true,
        priority: 1,
        ...options
    });
    await withTimeout(new Promise((resolve, reject) => {
        subscription.once("started", resolve);
        subscription.once("internal_error", reject);
    }), "CreateSubscription");
    return subscription;
}

async function monitor(subscription, nodeId, parameters = {}) {
    const item = await withTimeout(subscription.monitor(
        { nodeId, attributeId: AttributeIds.Value },
        { samplingInterval: TICK_MS, queueSize: 1, discardOldest: true, ...parameters },
        TimestampsToReturn.Both), "CreateMonitoredItems");
    const values = [];
    item.on("changed", (dataValue) => values.push(dataValue));
    return { item, values };
}

// Resolves once `predicate(values)` holds, polling what the item received so far.
async function waitUntil(predicate, what, ms = NOTIFICATION_TIMEOUT_MS) {
    const deadline = Date.now() + ms;
    while (!predicate()) {
        if (Date.now() > deadline) throw new Error(`${what}: not within ${ms} ms`);
        await delay(20);
    }
}

describe("data changes", () => {
    it("reports every new value of the asynchronous variable, counting up", async () => {
        const subscription = await subscribe();
        try {
            const { item, values } = await monitor(subscription, nodes.MyAsynchronousVariable);
            assert.equal(item.statusCode, StatusCodes.Good);
            await waitUntil(() => values.length >= 4, "four data changes");
            for (const value of values) {
                assert.equal(value.statusCode, StatusCodes.Good);
                assert.equal(value.value.dataType, DataType.UInt32);
                assert.ok(value.sourceTimestamp instanceof Date);
            }
            const numbers = values.map((v) => v.value.value);
            for (let i = 1; i < numbers.length; i++) {
                assert.ok(numbers[i] > numbers[i - 1], `values do not count up: ${numbers}`);
            }
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });

    it("reports the current value at once and then what a client writes", async () => {
        const subscription = await subscribe();
        try {
            const written = await withTimeout(session.write({ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value,
                value: { value: { dataType: DataType.UInt32, value: 500 } } }), "Write");
            assert.equal(written, StatusCodes.Good);
            const { values } = await monitor(subscription, nodes.MyStoredVariable);
            await waitUntil(() => values.length >= 1, "initial value");
            assert.equal(values[0].value.value, 500);

            for (const value of [501, 502]) {
                await withTimeout(session.write({ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value,
                    value: { value: { dataType: DataType.UInt32, value } } }), "Write");
                await waitUntil(() => values.some((v) => v.value.value === value), `data change to ${value}`);
            }
            // An unchanged value is not reported again.
            const count = values.length;
            await delay(5 * TICK_MS);
            assert.equal(values.length, count, `unchanged value reported: ${values.map((v) => v.value.value)}`);
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });

    it("follows the server's CurrentTime", async () => {
        const subscription = await subscribe();
        try {
            const { values } = await monitor(subscription, nodes.ServerStatus_CurrentTime);
            await waitUntil(() => values.length >= 3, "three CurrentTime changes");
            const times = values.map((v) => v.value.value.getTime());
            for (let i = 1; i < times.length; i++) assert.ok(times[i] > times[i - 1], `CurrentTime not rising: ${times}`);
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });
});

describe("monitored items", () => {
    it("modifies, disables, re-enables and deletes an item", async () => {
        const subscription = await subscribe();
        try {
            const { item, values } = await monitor(subscription, nodes.MyAsynchronousVariable);
            await waitUntil(() => values.length >= 2, "data changes before the modification");

            const modified = await withTimeout(item.modify({ samplingInterval: 250, queueSize: 1, discardOldest: true }), "ModifyMonitoredItems");
            assert.equal(modified.statusCode, StatusCodes.Good);
            assert.equal(modified.revisedSamplingInterval, 300);

            const disabled = await withTimeout(item.setMonitoringMode(MonitoringMode.Disabled), "SetMonitoringMode");
            assert.equal(disabled, StatusCodes.Good);
            // Whatever was already on its way may still arrive; after that, silence.
            await delay(4 * TICK_MS);
            const whileDisabled = values.length;
            await delay(8 * TICK_MS);
            assert.equal(values.length, whileDisabled, "data changes while disabled");

            const enabled = await withTimeout(item.setMonitoringMode(MonitoringMode.Reporting), "SetMonitoringMode");
            assert.equal(enabled, StatusCodes.Good);
            await waitUntil(() => values.length > whileDisabled, "data changes after re-enabling");

            await withTimeout(item.terminate(), "DeleteMonitoredItems");
            await delay(4 * TICK_MS);
            const afterDelete = values.length;
            await delay(6 * TICK_MS);
            assert.equal(values.length, afterDelete, "data changes after the item was deleted");
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });

    it("refuses items on unknown nodes and invalid attributes", async () => {
        const subscription = await subscribe();
        try {
            const request = new CreateMonitoredItemsRequest({
                subscriptionId: subscription.subscriptionId,
                timestampsToReturn: TimestampsToReturn.Both,
                itemsToCreate: [
                    ["ns=1;s=NoSuchNode", AttributeIds.Value],
                    [nodes.MyFolder, AttributeIds.Value],
                    [nodes.MyStoredVariable, AttributeIds.Value]
                ].map(([nodeId, attributeId], i) => ({
                    itemToMonitor: { nodeId, attributeId },
                    monitoringMode: MonitoringMode.Reporting,
                    requestedParameters: { clientHandle: 9000 + i, samplingInterval: TICK_MS, queueSize: 5, discardOldest: true }
                }))
            });
            const { response, fault } = await transact(session, request);
            assert.equal(fault, undefined);
            assert.deepEqual(response.results.map((r) => r.statusCode.name), ["BadNodeIdUnknown", "BadAttributeIdInvalid", "Good"]);
            const good = response.results[2];
            assert.ok(good.monitoredItemId > 0);
            assert.equal(good.revisedSamplingInterval, TICK_MS);
            assert.ok(good.revisedQueueSize >= 1 && good.revisedQueueSize <= 5);

            const wrong = await transact(session, new CreateMonitoredItemsRequest({
                subscriptionId: subscription.subscriptionId + 1000,
                timestampsToReturn: TimestampsToReturn.Both,
                itemsToCreate: request.itemsToCreate.slice(2)
            }));
            assert.equal(wrong.fault, StatusCodes.BadSubscriptionIdInvalid);
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });
});

describe("subscriptions", () => {
    it("sends keep-alives while there is nothing to report", async () => {
        const subscription = await subscribe({ requestedMaxKeepAliveCount: 2 });
        try {
            let keepAlives = 0;
            subscription.on("keepalive", () => keepAlives++);
            await waitUntil(() => keepAlives >= 3, "three keep-alives");
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });

    it("revises the requested parameters and deletes a subscription once", async () => {
        const created = await transact(session, new CreateSubscriptionRequest({
            requestedPublishingInterval: 150,
            requestedLifetimeCount: 2,
            requestedMaxKeepAliveCount: 5000,
            maxNotificationsPerPublish: 0,
            publishingEnabled: false,
            priority: 0
        }));
        assert.equal(created.fault, undefined);
        const { subscriptionId, revisedPublishingInterval, revisedMaxKeepAliveCount, revisedLifetimeCount } = created.response;
        assert.ok(subscriptionId > 0);
        assert.equal(revisedPublishingInterval, 200);
        assert.equal(revisedMaxKeepAliveCount, 1000);
        assert.equal(revisedLifetimeCount, 3000);

        const modified = await transact(session, new ModifySubscriptionRequest({
            subscriptionId,
            requestedPublishingInterval: 10,
            requestedLifetimeCount: 100,
            requestedMaxKeepAliveCount: 0,
            maxNotificationsPerPublish: 0,
            priority: 0
        }));
        assert.equal(modified.fault, undefined);
        assert.equal(modified.response.revisedPublishingInterval, TICK_MS);
        assert.equal(modified.response.revisedMaxKeepAliveCount, 1);
        assert.ok(modified.response.revisedLifetimeCount >= 3);

        const mode = await transact(session, new SetPublishingModeRequest({
            publishingEnabled: true, subscriptionIds: [subscriptionId, subscriptionId + 1000] }));
        assert.deepEqual(mode.response.results.map((r) => r.name), ["Good", "BadSubscriptionIdInvalid"]);

        const deleted = await transact(session, new DeleteSubscriptionsRequest({ subscriptionIds: [subscriptionId] }));
        assert.deepEqual(deleted.response.results.map((r) => r.name), ["Good"]);
        const again = await transact(session, new DeleteSubscriptionsRequest({ subscriptionIds: [subscriptionId] }));
        assert.deepEqual(again.response.results.map((r) => r.name), ["BadSubscriptionIdInvalid"]);
    });

    it("refuses to republish what it does not hold, and a publish without subscriptions", async () => {
        const subscription = await subscribe();
        try {
            const { values } = await monitor(subscription, nodes.MyAsynchronousVariable);
            await waitUntil(() => values.length >= 1, "a data change");
            const missing = await transact(session, new RepublishRequest({
                subscriptionId: subscription.subscriptionId, retransmitSequenceNumber: 0x7ffffff0 }));
            assert.equal(missing.fault, StatusCodes.BadMessageNotAvailable);
            const unknown = await transact(session, new RepublishRequest({
                subscriptionId: subscription.subscriptionId + 1000, retransmitSequenceNumber: 1 }));
            assert.equal(unknown.fault, StatusCodes.BadSubscriptionIdInvalid);
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
        const other = await connectWithSession();
        try {
            const publish = await transact(other.session, new PublishRequest({ subscriptionAcknowledgements: [] }));
            assert.equal(publish.fault, StatusCodes.BadNoSubscription);
        } finally {
            await closeQuietly(other.client, other.session);
        }
    });

    it("stops and resumes publishing on request", async () => {
        const subscription = await subscribe();
        try {
            const { values } = await monitor(subscription, nodes.MyAsynchronousVariable);
            await waitUntil(() => values.length >= 2, "data changes before the pause");
            const paused = await withTimeout(subscription.setPublishingMode(false), "SetPublishingMode");
            assert.equal(paused, StatusCodes.Good);
            await delay(4 * TICK_MS);
            const whilePaused = values.length;
            await delay(8 * TICK_MS);
            assert.equal(values.length, whilePaused, "data changes while publishing is off");
            const resumed = await withTimeout(subscription.setPublishingMode(true), "SetPublishingMode");
            assert.equal(resumed, StatusCodes.Good);
            await waitUntil(() => values.length > whilePaused, "data changes after publishing resumed");
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });
});

describe("publishing rhythm", () => {
    // A keep-alive follows the last message by MaxKeepAliveCount intervals, wherever in
    // the count the data fell; an early one would spend one of the client's requests.
    it("sends the keep-alive after data no sooner than MaxKeepAliveCount intervals", async () => {
        const keepAliveCount = 3;
        const subscription = await subscribe({ requestedMaxKeepAliveCount: keepAliveCount });
        try {
            const messages = [];
            subscription.on("raw_notification", (message) => messages.push({
                sequenceNumber: message.sequenceNumber,
                publishTime: message.publishTime.getTime(),
                data: (message.notificationData || []).length > 0
            }));
            await monitor(subscription, nodes.MyStoredVariable);
            await waitUntil(() => messages.some((m) => !m.data), "a first keep-alive");

            // The writes land at different points of the keep-alive count.
            for (const [i, offset] of [0, 1, 2].entries()) {
                const seen = messages.length;
                await waitUntil(() => messages.length > seen && !messages[messages.length - 1].data, "a keep-alive");
                await delay(offset * TICK_MS);
                const before = messages.length;
                await withTimeout(session.write({ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value,
                    value: { value: { dataType: DataType.UInt32, value: 7000 + i } } }), "Write");
                await waitUntil(() => messages.slice(before).some((m) => m.data), "the data message");
                const dataAt = before + messages.slice(before).findIndex((m) => m.data);
                await waitUntil(() => messages.length > dataAt + 1, "the message after the data");
                const data = messages[dataAt];
                const next = messages[dataAt + 1];
                assert.equal(next.data, false, "nothing else changed");
                // The server's own clock; a loaded machine only makes the gap longer.
                const gap = next.publishTime - data.publishTime;
                assert.ok(gap >= (keepAliveCount - 1) * TICK_MS,
                    `keep-alive ${gap} ms after the data, not ${keepAliveCount} intervals (write ${offset} ticks in)`);
                // The keep-alive carries the next number; data never skips one.
                assert.equal(next.sequenceNumber, data.sequenceNumber + 1);
            }
            const numbers = messages.filter((m) => m.data).map((m) => m.sequenceNumber);
            numbers.forEach((n, i) => assert.equal(n, numbers[0] + i, `data messages skip a number: ${numbers}`));
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });
});

describe("filters", () => {
    it("refuses an event filter at creation and at modification", async () => {
        const subscription = await subscribe();
        try {
            const eventFilter = new EventFilter({
                selectClauses: [{ typeDefinitionId: "i=2041", browsePath: [{ name: "Message" }], attributeId: AttributeIds.Value }]
            });
            const request = new CreateMonitoredItemsRequest({
                subscriptionId: subscription.subscriptionId,
                timestampsToReturn: TimestampsToReturn.Both,
                itemsToCreate: [
                    ["i=2253", AttributeIds.EventNotifier, eventFilter],
                    [nodes.MyStoredVariable, AttributeIds.Value, eventFilter],
                    [nodes.MyStoredVariable, AttributeIds.Value, null]
                ].map(([nodeId, attributeId, filter], i) => ({
                    itemToMonitor: { nodeId, attributeId },
                    monitoringMode: MonitoringMode.Reporting,
                    requestedParameters: { clientHandle: 9100 + i, samplingInterval: TICK_MS, queueSize: 1, discardOldest: true, filter }
                }))
            });
            const { response, fault } = await transact(session, request);
            assert.equal(fault, undefined);
            assert.deepEqual(response.results.map((r) => r.statusCode.name),
                ["BadFilterNotAllowed", "BadFilterNotAllowed", "Good"]);

            const modified = await transact(session, new ModifyMonitoredItemsRequest({
                subscriptionId: subscription.subscriptionId,
                timestampsToReturn: TimestampsToReturn.Both,
                itemsToModify: [{
                    monitoredItemId: response.results[2].monitoredItemId,
                    requestedParameters: { clientHandle: 9102, samplingInterval: TICK_MS, queueSize: 1, discardOldest: true, filter: eventFilter }
                }]
            }));
            assert.equal(modified.fault, undefined);
            assert.deepEqual(modified.response.results.map((r) => r.statusCode.name), ["BadMonitoredItemFilterUnsupported"]);
        } finally {
            await withTimeout(subscription.terminate(), "DeleteSubscriptions");
        }
    });
});
