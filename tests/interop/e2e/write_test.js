"use strict";
// The Write service against the example's three kinds of variable, and the refusals a
// client meets: read-only nodes, attributes it may not write, empty values, index ranges.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { AttributeIds, DataType, StatusCodes, WriteRequest, Variant, VariantArrayType } = require("node-opcua");
const t = require("node-opcua-types");
const { connectWithSession, closeQuietly, useServer, withTimeout, transact } = require("./lib/client");
const { RawClient } = require("./lib/raw_client");
const nodes = require("./lib/nodes");

// Generous: the two clocks are on one machine, this only tells a new time from an old one.
const CLOCK_TOLERANCE_MS = 60000;

let client;
let session;
useServer({
    setup: async () => {
        ({ client, session } = await connectWithSession());
    },
    teardown: () => closeQuietly(client, session)
});

function valueWrite(nodeId, dataType, value, extra = {}) {
    return { nodeId, attributeId: AttributeIds.Value, value: { value: { dataType, value }, ...extra } };
}

async function write(nodesToWrite) {
    const { response, fault } = await transact(session, new WriteRequest({ nodesToWrite }));
    assert.equal(fault, undefined, `Write refused: ${fault}`);
    assert.equal(response.results.length, nodesToWrite.length);
    return response.results;
}

async function read(nodeId, attributeId = AttributeIds.Value) {
    return withTimeout(session.read({ nodeId, attributeId }), `Read ${nodeId}`);
}

describe("writing values", () => {
    it("stores a value in the stored and in the synchronous variable and reads it back", async () => {
        for (const [id, value] of [[nodes.MyStoredVariable, 42], [nodes.MySynchronousVariable, 4000000000]]) {
            const [result] = await write([valueWrite(id, DataType.UInt32, value)]);
            assert.equal(result, StatusCodes.Good, id);
            const back = await read(id);
            assert.equal(back.statusCode, StatusCodes.Good, id);
            assert.equal(back.value.dataType, DataType.UInt32, id);
            assert.equal(back.value.value, value, id);
        }
    });

    it("keeps the written source timestamp, and dates a write without one with the time of the write", async () => {
        const stamp = new Date(Date.UTC(2024, 4, 17, 9, 30, 15, 123));
        for (const id of [nodes.MyStoredVariable, nodes.MySynchronousVariable]) {
            const [withStamp] = await write([valueWrite(id, DataType.UInt32, 7, { sourceTimestamp: stamp })]);
            assert.equal(withStamp, StatusCodes.Good, id);
            assert.equal((await read(id)).sourceTimestamp.getTime(), stamp.getTime(), id);
            const [without] = await write([valueWrite(id, DataType.UInt32, 8)]);
            assert.equal(without, StatusCodes.Good, id);
            const back = await read(id);
            assert.equal(back.value.value, 8, id);
            // Generous: the two clocks are on one machine; the held 2024 stamp must not come back.
            assert.ok(Math.abs(back.sourceTimestamp.getTime() - Date.now()) < CLOCK_TOLERANCE_MS,
                `${id}: source timestamp ${back.sourceTimestamp.toISOString()} is not the time of the write`);
        }
    });

    it("hands a write to the asynchronous variable's device, which counts on from the written value", async () => {
        const [result] = await write([valueWrite(nodes.MyAsynchronousVariable, DataType.UInt32, 1000)]);
        assert.equal(result, StatusCodes.Good);
        const back = await read(nodes.MyAsynchronousVariable);
        assert.equal(back.value.dataType, DataType.UInt32);
        assert.equal(back.value.value, 1001);
    });

    it("answers several writes in one request in request order", async () => {
        const results = await write([
            valueWrite(nodes.MyStoredVariable, DataType.UInt32, 11),
            valueWrite("ns=1;s=NoSuchNode", DataType.UInt32, 1),
            valueWrite(nodes.MyAsynchronousVariable, DataType.UInt32, 5),
            valueWrite(nodes.ServerStatus_State, DataType.Int32, 1),
            valueWrite(nodes.MySynchronousVariable, DataType.UInt32, 12)
        ]);
        assert.deepEqual(results.map((r) => r.name), ["Good", "BadNodeIdUnknown", "Good", "BadNotWritable", "Good"]);
        assert.equal((await read(nodes.MyStoredVariable)).value.value, 11);
        assert.equal((await read(nodes.MySynchronousVariable)).value.value, 12);
    });
});

describe("refused writes", () => {
    it("refuses read-only variables and leaves them unchanged", async () => {
        const results = await write([
            valueWrite(nodes.ServerStatus_State, DataType.Int32, 2),
            valueWrite(nodes.NamespaceArray, DataType.String, ["urn:a", "urn:b"]),
            valueWrite(nodes.BuildInfo_ProductName, DataType.String, "renamed")
        ]);
        assert.deepEqual(results.map((r) => r.name), ["BadNotWritable", "BadNotWritable", "BadNotWritable"]);
        assert.equal((await read(nodes.ServerStatus_State)).value.value, 0);
        assert.deepEqual(Array.from((await read(nodes.NamespaceArray)).value.value), nodes.NAMESPACES);
        assert.equal((await read(nodes.BuildInfo_ProductName)).value.value, nodes.PRODUCT_NAME);
    });

    it("refuses attributes other than the value that the write mask does not open", async () => {
        const results = await write([
            { nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.DisplayName,
                value: { value: { dataType: DataType.LocalizedText, value: { text: "x" } } } },
            { nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.AccessLevel,
                value: { value: { dataType: DataType.Byte, value: 1 } } },
            { nodeId: nodes.MyFolder, attributeId: AttributeIds.Value,
                value: { value: { dataType: DataType.UInt32, value: 1 } } }
        ]);
        assert.deepEqual(results.map((r) => r.name), ["BadNotWritable", "BadNotWritable", "BadAttributeIdInvalid"]);
        assert.equal((await read(nodes.MyStoredVariable, AttributeIds.AccessLevel)).value.value, 3);
    });

    // A client writes what it read the DataType to be; anything else must be refused, not
    // answered Good and dropped or kept under the wrong type.
    it("takes the declared UInt32 on every example variable and refuses any other type, keeping the old value", async () => {
        const others = [
            [DataType.Int32, 33],
            [DataType.UInt64, 33],
            [DataType.Byte, 33],
            [DataType.Double, 1.5],
            [DataType.String, "33"],
            [DataType.Boolean, true]
        ];
        // What a read after writing 33 gives: the device counts on by one per read.
        const variables = [[nodes.MyStoredVariable, 0], [nodes.MySynchronousVariable, 0], [nodes.MyAsynchronousVariable, 1]];
        for (const [id, step] of variables) {
            const [taken] = await write([valueWrite(id, DataType.UInt32, 33)]);
            assert.equal(taken, StatusCodes.Good, id);
            const results = await write(others.map(([dataType, value]) => valueWrite(id, dataType, value)));
            assert.deepEqual(results.map((r) => r.name), others.map(() => "BadTypeMismatch"), id);
            const back = await read(id);
            assert.equal(back.value.dataType, DataType.UInt32, id);
            assert.equal(back.value.value, 33 + step, id);
        }
    });

    // The variables declare any rank: an array of UInt32 passes the server's check, and
    // what then takes it is up to where the value goes; the device takes scalars only.
    it("takes an array of UInt32 where the variable declares any rank and the value is stored", async () => {
        const results = await write([
            valueWrite(nodes.MyStoredVariable, DataType.UInt32, [1, 2]),
            valueWrite(nodes.MyAsynchronousVariable, DataType.UInt32, [1, 2])
        ]);
        assert.deepEqual(results.map((r) => r.name), ["Good", "BadTypeMismatch"]);
        const back = await read(nodes.MyStoredVariable);
        assert.deepEqual(Array.from(back.value.value), [1, 2]);
        const [scalar] = await write([valueWrite(nodes.MyStoredVariable, DataType.UInt32, 3)]);
        assert.equal(scalar, StatusCodes.Good);
    });

    it("refuses the attributes worked out for each user", async () => {
        const results = await write([
            { nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.UserAccessLevel,
                value: { value: { dataType: DataType.Byte, value: 1 } } },
            { nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.UserWriteMask,
                value: { value: { dataType: DataType.UInt32, value: 0xffffffff } } },
            { nodeId: nodes.MyMethod, attributeId: AttributeIds.UserExecutable,
                value: { value: { dataType: DataType.Boolean, value: false } } },
            valueWrite(nodes.MyStoredVariable, DataType.UInt32, 4)
        ]);
        assert.deepEqual(results.map((r) => r.name), ["BadNotWritable", "BadNotWritable", "BadNotWritable", "Good"]);
        assert.equal((await read(nodes.MyStoredVariable, AttributeIds.UserAccessLevel)).value.value, 3);
        assert.equal((await read(nodes.MyMethod, AttributeIds.UserExecutable)).value.value, true);
    });

    it("refuses a data value that holds no value, and keeps the old one", async () => {
        const [before] = await write([valueWrite(nodes.MyStoredVariable, DataType.UInt32, 21)]);
        assert.equal(before, StatusCodes.Good);
        const results = await write([
            { nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value, value: { value: new Variant({ dataType: DataType.Null }) } },
            { nodeId: nodes.MySynchronousVariable, attributeId: AttributeIds.Value, value: { value: new Variant({ dataType: DataType.Null }) } }
        ]);
        assert.equal(results[0], StatusCodes.BadTypeMismatch);
        assert.equal(results[1], StatusCodes.BadTypeMismatch);
        assert.equal((await read(nodes.MyStoredVariable)).value.value, 21);
    });

    it("refuses index ranges on a scalar value and on other attributes", async () => {
        const results = await write([
            valueWrite(nodes.MyStoredVariable, DataType.UInt32, 1, {}),
            { ...valueWrite(nodes.MyStoredVariable, DataType.UInt32, 9), indexRange: "0" },
            { nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.BrowseName, indexRange: "0",
                value: { value: { dataType: DataType.QualifiedName, value: { name: "x" } } } },
            { ...valueWrite(nodes.MyStoredVariable, DataType.UInt32, 9), indexRange: "x" }
        ]);
        assert.deepEqual(results.map((r) => r.name),
            ["Good", "BadIndexRangeInvalid", "BadIndexRangeNoData", "BadIndexRangeInvalid"]);
        assert.equal((await read(nodes.MyStoredVariable)).value.value, 1);
    });

    // The shape of a matrix comes after its elements, the last bytes of a Write of one
    // value; the client's encoder only writes shapes that fit, so they are altered by hand.
    it("answers a matrix whose dimensions do not describe its elements as a request that does not decode, and the channel goes on", async () => {
        const int32s = (...values) => Buffer.concat(values.map((v) => { const b = Buffer.alloc(4); b.writeInt32LE(v, 0); return b; }));
        const cases = [
            ["2x2 for four", int32s(2, 2, 2), undefined],
            ["3x3 for four", int32s(2, 3, 3), StatusCodes.BadDecodingError],
            ["a negative dimension", int32s(2, -2, -2), StatusCodes.BadDecodingError],
            ["a zero dimension", int32s(2, 4, 0), StatusCodes.BadDecodingError],
            ["a dimensions count of -1", int32s(-1), StatusCodes.BadDecodingError]
        ];
        const writeOf17 = () => new t.WriteRequest({ nodesToWrite: [valueWrite(nodes.MyStoredVariable, DataType.UInt32, 17)] });
        const raw = new RawClient();
        try {
            await withTimeout(raw.connect(), "raw connect");
            const taken = await raw.call(writeOf17(), t.WriteResponse);
            assert.equal(taken.results[0].name, "Good");
            for (const [what, shape, fault] of cases) {
                const body = raw.encode(new t.WriteRequest({ nodesToWrite: [{
                    nodeId: nodes.MyStoredVariable, attributeId: AttributeIds.Value,
                    value: { value: new Variant({ dataType: DataType.UInt32, arrayType: VariantArrayType.Matrix,
                        value: [1, 2, 3, 4], dimensions: [2, 2] }) }
                }] }));
                const altered = Buffer.concat([body.subarray(0, body.length - 12), shape]);
                let answer;
                try {
                    answer = { response: await withTimeout(raw.callBody(altered, t.WriteResponse), what) };
                } catch (err) {
                    if (err.serviceResult === undefined) throw err;
                    answer = { fault: err.serviceResult };
                }
                assert.equal(answer.fault, fault, what);
                if (fault === undefined) assert.equal(answer.response.results[0].name, "Good", what);
                // The same channel still serves, and a refused shape left the value as it was.
                const back = await raw.call(raw.readRequest(nodes.MyStoredVariable), t.ReadResponse);
                assert.equal(back.results[0].statusCode.name, "Good", what);
                const value = back.results[0].value;
                if (fault === undefined) {
                    assert.deepEqual(Array.from(value.value), [1, 2, 3, 4], what);
                    assert.deepEqual(value.dimensions, [2, 2], what);
                    const scalar = await raw.call(writeOf17(), t.WriteResponse);
                    assert.equal(scalar.results[0].name, "Good", what);
                } else {
                    assert.equal(value.value, 17, what);
                }
            }
        } finally {
            raw.close();
        }
    });

    it("refuses an empty request, and one of more writes than the server's limit", async () => {
        const { fault } = await transact(session, new WriteRequest({ nodesToWrite: [] }));
        assert.equal(fault, StatusCodes.BadNothingToDo);
        const many = Array.from({ length: 101 }, () => valueWrite(nodes.MyStoredVariable, DataType.UInt32, 5));
        const refused = await transact(session, new WriteRequest({ nodesToWrite: many }));
        assert.equal(refused.fault, StatusCodes.BadTooManyOperations);
        assert.equal(refused.response.results.length, 0);
    });
});
