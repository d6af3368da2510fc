"use strict";
// The Read service: the Server object's status and namespaces, the example's variables,
// attributes by node class, timestamps, index ranges and the request-level refusals.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const {
    AttributeIds,
    DataType,
    NodeClass,
    ReadRequest,
    StatusCodes,
    TimestampsToReturn,
    resolveNodeId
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

// Generous: the two clocks are on one machine, this only catches a wrong epoch or unit.
const CLOCK_TOLERANCE_MS = 60000;

async function read(nodeId, attributeId = AttributeIds.Value, extra = {}) {
    return withTimeout(session.read({ nodeId, attributeId, ...extra }), `Read ${nodeId}`);
}

async function readRaw(nodesToRead, fields = {}) {
    return transact(session, new ReadRequest({
        maxAge: 0,
        timestampsToReturn: TimestampsToReturn.Both,
        nodesToRead,
        ...fields
    }));
}

function assertNearNow(date, what) {
    assert.ok(date instanceof Date, `${what} is no date`);
    assert.ok(Math.abs(date.getTime() - Date.now()) < CLOCK_TOLERANCE_MS, `${what} ${date.toISOString()} is far from now`);
}

describe("Server status", () => {
    it("reads ServerStatus as one structure", async () => {
        const value = await read(nodes.ServerStatus);
        assert.equal(value.statusCode, StatusCodes.Good);
        assert.equal(value.value.dataType, DataType.ExtensionObject);
        const status = value.value.value;
        assert.equal(status.schema.name, "ServerStatusDataType");
        assert.equal(status.state, 0, "server state is not Running");
        assert.equal(status.buildInfo.productName, nodes.PRODUCT_NAME);
        assert.equal(status.buildInfo.productUri, nodes.PRODUCT_URI);
        assertNearNow(status.currentTime, "CurrentTime");
        assertNearNow(status.startTime, "StartTime");
        assert.ok(status.startTime.getTime() <= status.currentTime.getTime());
    });

    it("reads its children: State, StartTime, BuildInfo and its fields", async () => {
        const state = await read(nodes.ServerStatus_State);
        assert.equal(state.statusCode, StatusCodes.Good);
        assert.equal(state.value.dataType, DataType.Int32);
        assert.equal(state.value.value, 0);

        const start = await read(nodes.ServerStatus_StartTime);
        assert.equal(start.value.dataType, DataType.DateTime);
        assertNearNow(start.value.value, "StartTime");

        const buildInfo = await read(nodes.ServerStatus_BuildInfo);
        assert.equal(buildInfo.statusCode, StatusCodes.Good);
        assert.equal(buildInfo.value.value.schema.name, "BuildInfo");
        assert.equal(buildInfo.value.value.productName, nodes.PRODUCT_NAME);

        const name = await read(nodes.BuildInfo_ProductName);
        assert.equal(name.value.dataType, DataType.String);
        assert.equal(name.value.value, nodes.PRODUCT_NAME);
        const uri = await read(nodes.BuildInfo_ProductUri);
        assert.equal(uri.value.value, nodes.PRODUCT_URI);
    });

    it("lets CurrentTime advance between reads", async () => {
        const first = await read(nodes.ServerStatus_CurrentTime);
        assert.equal(first.value.dataType, DataType.DateTime);
        assertNearNow(first.value.value, "CurrentTime");
        await delay(300);
        const second = await read(nodes.ServerStatus_CurrentTime);
        assert.ok(second.value.value.getTime() > first.value.value.getTime(),
            `CurrentTime did not advance: ${first.value.value.toISOString()} then ${second.value.value.toISOString()}`);
    });

    it("names the standard namespace and the example's own", async () => {
        const namespaces = await read(nodes.NamespaceArray);
        assert.equal(namespaces.statusCode, StatusCodes.Good);
        assert.equal(namespaces.value.dataType, DataType.String);
        assert.deepEqual(Array.from(namespaces.value.value), nodes.NAMESPACES);
        const servers = await read(nodes.ServerArray);
        assert.deepEqual(Array.from(servers.value.value), [nodes.APPLICATION_URI]);
    });
});

describe("example variables", () => {
    // What a typed client does: it reads the DataType first and expects values of it.
    it("serves every example variable under the DataType it declares", async () => {
        for (const id of [nodes.MyStoredVariable, nodes.MySynchronousVariable, nodes.MyAsynchronousVariable]) {
            const declared = await read(id, AttributeIds.DataType);
            assert.equal(declared.value.value.toString(), resolveNodeId(nodes.UInt32DataType).toString(), id);
            for (const timestamps of [TimestampsToReturn.Both, TimestampsToReturn.Neither]) {
                const { response } = await readRaw([{ nodeId: id, attributeId: AttributeIds.Value }],
                    { timestampsToReturn: timestamps });
                const [value] = response.results;
                assert.equal(value.statusCode, StatusCodes.Good, id);
                assert.equal(value.value.dataType, DataType.UInt32, id);
                assert.equal(value.value.arrayType, 0, `${id}: a scalar`);
            }
        }
    });

    it("starts with UInt32 0 in the stored and the synchronous variable", async () => {
        for (const id of [nodes.MyStoredVariable, nodes.MySynchronousVariable]) {
            const value = await read(id);
            assert.equal(value.statusCode, StatusCodes.Good, id);
            assert.equal(value.value.dataType, DataType.UInt32, id);
            assert.equal(value.value.value, 0, id);
            assertNearNow(value.sourceTimestamp, `${id} SourceTimestamp`);
        }
    });

    it("counts up by one on every read of the asynchronous variable", async () => {
        const first = await read(nodes.MyAsynchronousVariable);
        const second = await read(nodes.MyAsynchronousVariable);
        assert.equal(first.statusCode, StatusCodes.Good);
        assert.equal(first.value.dataType, DataType.UInt32);
        assert.equal(second.value.value, first.value.value + 1);
        assertNearNow(second.sourceTimestamp, "asynchronous SourceTimestamp");
    });

    it("answers a request mixing synchronous and asynchronous values in request order", async () => {
        const ids = [nodes.MyAsynchronousVariable, nodes.NamespaceArray, nodes.MyAsynchronousVariable, nodes.MyStoredVariable];
        const { response } = await readRaw(ids.map((nodeId) => ({ nodeId, attributeId: AttributeIds.Value })));
        const [a, ns, b, stored] = response.results;
        assert.ok([a, ns, b, stored].every((r) => r.statusCode === StatusCodes.Good));
        assert.equal(a.value.dataType, DataType.UInt32);
        assert.equal(b.value.value, a.value.value + 1);
        assert.deepEqual(Array.from(ns.value.value), nodes.NAMESPACES);
        assert.equal(stored.value.dataType, DataType.UInt32);
    });

    it("reads the attributes of variables, the method and the folder", async () => {
        const cases = [
            [nodes.MyStoredVariable, AttributeIds.NodeClass, NodeClass.Variable],
            [nodes.MyStoredVariable, AttributeIds.DataType, resolveNodeId(nodes.UInt32DataType).toString()],
            [nodes.MyStoredVariable, AttributeIds.ValueRank, -2],
            [nodes.MyStoredVariable, AttributeIds.AccessLevel, 3],
            [nodes.MyStoredVariable, AttributeIds.UserAccessLevel, 3],
            [nodes.MySynchronousVariable, AttributeIds.BrowseName, "1:MySynchronousVariable"],
            [nodes.MyAsynchronousVariable, AttributeIds.DisplayName, "MyAsynchronousVariable"],
            [nodes.MyMethod, AttributeIds.NodeClass, NodeClass.Method],
            [nodes.MyMethod, AttributeIds.Executable, true],
            [nodes.MyMethod, AttributeIds.UserExecutable, true],
            [nodes.MyFolder, AttributeIds.NodeClass, NodeClass.Object],
            [nodes.MyFolder, AttributeIds.NodeId, resolveNodeId(nodes.MyFolder).toString()],
            [nodes.ServerStatus_State, AttributeIds.AccessLevel, 1]
        ];
        const { response } = await readRaw(cases.map(([nodeId, attributeId]) => ({ nodeId, attributeId })));
        response.results.forEach((result, i) => {
            const [id, attribute, expected] = cases[i];
            const what = `${id} attribute ${attribute}`;
            assert.equal(result.statusCode, StatusCodes.Good, what);
            let actual = result.value.value;
            if (actual && actual.name !== undefined && actual.namespaceIndex !== undefined) actual = actual.toString();
            else if (actual && actual.text !== undefined) actual = actual.text;
            else if (actual && typeof actual === "object" && actual.identifierType !== undefined) actual = actual.toString();
            assert.deepEqual(actual, expected, what);
        });
    });
});

describe("per-entry refusals", () => {
    it("gives each bad entry its own status while the others are read", async () => {
        const entries = [
            [{ nodeId: "ns=1;s=NoSuchNode", attributeId: AttributeIds.Value }, StatusCodes.BadNodeIdUnknown],
            [{ nodeId: nodes.MyFolder, attributeId: AttributeIds.Value }, StatusCodes.BadAttributeIdInvalid],
            [{ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Executable }, StatusCodes.BadAttributeIdInvalid],
            [{ nodeId: nodes.MyStoredVariable, attributeId: 26 }, StatusCodes.BadAttributeIdInvalid],
            [{ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value }, StatusCodes.Good],
            [{ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.BrowseName, indexRange: "0" }, StatusCodes.BadIndexRangeNoData],
            [{ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.DisplayName, dataEncoding: { namespaceIndex: 0, name: "Default Binary" } },
                StatusCodes.BadDataEncodingInvalid]
        ];
        const { response, fault } = await readRaw(entries.map(([entry]) => entry));
        assert.equal(fault, undefined);
        assert.deepEqual(response.results.map((r) => r.statusCode.name), entries.map(([, code]) => code.name));
        // Asked for both timestamps, every result carries the server's, refused or not.
        response.results.forEach((r, i) => assertNearNow(r.serverTimestamp, `ServerTimestamp of entry ${i}`));
    });

    it("takes the binary encoding by either name; a known one not offered is not a name of none", async () => {
        const encodings = [
            ["Default Binary", StatusCodes.Good],
            ["DefaultBinary", StatusCodes.Good],
            ["Default XML", StatusCodes.BadDataEncodingUnsupported],
            ["Default JSON", StatusCodes.BadDataEncodingUnsupported],
            ["DefaultXml", StatusCodes.BadDataEncodingInvalid],
            ["Binary", StatusCodes.BadDataEncodingInvalid]
        ];
        const { response, fault } = await readRaw(encodings.map(([name]) =>
            ({ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value, dataEncoding: { namespaceIndex: 0, name } })));
        assert.equal(fault, undefined);
        assert.deepEqual(response.results.map((r) => r.statusCode.name), encodings.map(([, code]) => code.name));
        assert.equal(response.results[0].value.dataType, DataType.UInt32);
        assert.equal(response.results[1].value.dataType, DataType.UInt32);
    });

    it("refuses whole requests that cannot be served", async () => {
        const one = [{ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value }];
        assert.equal((await readRaw([])).fault, StatusCodes.BadNothingToDo);
        assert.equal((await readRaw(one, { maxAge: -1 })).fault, StatusCodes.BadMaxAgeInvalid);
    });

    it("refuses more nodes than the server's limit in one request, without enforcement configured", async () => {
        const many = (count) =>
            Array.from({ length: count }, () => ({ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value }));
        const refused = await readRaw(many(101));
        assert.equal(refused.fault, StatusCodes.BadTooManyOperations);
        assert.equal(refused.response.results.length, 0);
        const served = await readRaw(many(100));
        assert.equal(served.fault, undefined);
        assert.equal(served.response.results.length, 100);
    });
});

describe("timestamps", () => {
    it("returns the timestamps the client asks for", async () => {
        const cases = [
            [TimestampsToReturn.Source, true, false],
            [TimestampsToReturn.Server, false, true],
            [TimestampsToReturn.Both, true, true],
            [TimestampsToReturn.Neither, false, false]
        ];
        for (const [timestampsToReturn, source, server] of cases) {
            const { response } = await readRaw([{ nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value }],
                { timestampsToReturn });
            const [value] = response.results;
            const what = `TimestampsToReturn ${TimestampsToReturn[timestampsToReturn]}`;
            assert.equal(value.statusCode, StatusCodes.Good, what);
            assert.equal(value.sourceTimestamp !== null, source, `${what}: source timestamp`);
            assert.equal(value.serverTimestamp !== null, server, `${what}: server timestamp`);
            if (server) assertNearNow(value.serverTimestamp, "ServerTimestamp");
        }
    });
});

describe("index ranges", () => {
    const entry = (nodeId, indexRange) => ({ nodeId, attributeId: AttributeIds.Value, indexRange });

    it("reads parts of an array", async () => {
        const cases = [
            ["1", [nodes.NAMESPACES[1]]],
            ["0", [nodes.NAMESPACES[0]]],
            ["0:1", nodes.NAMESPACES],
            ["1:7", [nodes.NAMESPACES[1]]]
        ];
        const { response } = await readRaw(cases.map(([range]) => entry(nodes.NamespaceArray, range)));
        response.results.forEach((value, i) => {
            assert.equal(value.statusCode, StatusCodes.Good, `range ${cases[i][0]}`);
            assert.deepEqual(Array.from(value.value.value), cases[i][1], `range ${cases[i][0]}`);
        });
    });

    it("reads part of a string", async () => {
        const value = await read(nodes.BuildInfo_ProductName, AttributeIds.Value, { indexRange: "0:3" });
        assert.equal(value.statusCode, StatusCodes.Good);
        assert.equal(value.value.value, nodes.PRODUCT_NAME.slice(0, 4));
    });

    it("refuses ranges outside the value, on a scalar, and of bad syntax", async () => {
        const cases = [
            [entry(nodes.NamespaceArray, "5:6"), StatusCodes.BadIndexRangeNoData],
            [entry(nodes.NamespaceArray, "2"), StatusCodes.BadIndexRangeNoData],
            [entry(nodes.MyStoredVariable, "0"), StatusCodes.BadIndexRangeNoData],
            [entry(nodes.ServerStatus_State, "0:1"), StatusCodes.BadIndexRangeNoData],
            [entry(nodes.NamespaceArray, "abc"), StatusCodes.BadIndexRangeInvalid],
            [entry(nodes.NamespaceArray, "1:0"), StatusCodes.BadIndexRangeInvalid],
            [entry(nodes.NamespaceArray, "1:1"), StatusCodes.BadIndexRangeInvalid]
        ];
        const { response } = await readRaw(cases.map(([e]) => e));
        assert.deepEqual(response.results.map((r) => r.statusCode.name), cases.map(([, code]) => code.name));
        assert.ok(response.results.every((r) => r.value.dataType === DataType.Null));
    });
});
