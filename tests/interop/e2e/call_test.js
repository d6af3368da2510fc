"use strict";
// The Call service with the example's add-two-numbers method: results, argument checks,
// and calls that name the wrong object or method.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { AttributeIds, CallRequest, DataType, StatusCodes } = require("node-opcua");
const { connectWithSession, closeQuietly, useServer, withTimeout, transact } = require("./lib/client");
const nodes = require("./lib/nodes");

let client;
let session;
useServer({
    setup: async () => {
        ({ client, session } = await connectWithSession());
    },
    teardown: () => closeQuietly(client, session)
});

const uint32 = (value) => ({ dataType: DataType.UInt32, value });

function add(inputArguments, objectId = nodes.MyFolder, methodId = nodes.MyMethod) {
    return { objectId, methodId, inputArguments };
}

async function call(methodsToCall) {
    const { response, fault } = await transact(session, new CallRequest({ methodsToCall }));
    assert.equal(fault, undefined, `Call refused: ${fault}`);
    assert.equal(response.results.length, methodsToCall.length);
    return response.results;
}

describe("add two numbers", () => {
    it("adds, wrapping around at 2^32", async () => {
        const cases = [[3, 4, 7], [0, 0, 0], [4294967295, 2, 1], [2147483648, 2147483647, 4294967295]];
        const results = await call(cases.map(([a, b]) => add([uint32(a), uint32(b)])));
        results.forEach((result, i) => {
            const [a, b, sum] = cases[i];
            assert.equal(result.statusCode, StatusCodes.Good, `${a} + ${b}`);
            assert.deepEqual(result.inputArgumentResults.map((r) => r.name), ["Good", "Good"]);
            assert.equal(result.outputArguments.length, 1);
            assert.equal(result.outputArguments[0].dataType, DataType.UInt32);
            assert.equal(result.outputArguments[0].value, sum, `${a} + ${b}`);
        });
    });

    it("works through the client's own call helper", async () => {
        const result = await withTimeout(session.call(add([uint32(40), uint32(2)])), "Call");
        assert.equal(result.statusCode, StatusCodes.Good);
        assert.equal(result.outputArguments[0].value, 42);
    });

    it("describes its arguments in its properties", async () => {
        const [input, output] = await withTimeout(session.read([
            { nodeId: "ns=1;s=Objects/MyFolder/MyMethod/InputArguments", attributeId: AttributeIds.Value },
            { nodeId: "ns=1;s=Objects/MyFolder/MyMethod/OutputArguments", attributeId: AttributeIds.Value }
        ]), "Read");
        assert.deepEqual(input.value.value.map((a) => [a.name, a.dataType.toString(), a.valueRank]),
            [["A", "ns=0;i=7", -1], ["B", "ns=0;i=7", -1]]);
        assert.deepEqual(output.value.value.map((a) => [a.name, a.dataType.toString(), a.valueRank]),
            [["SUM", "ns=0;i=7", -1]]);
    });
});

describe("bad calls", () => {
    it("checks count, type and rank of the arguments", async () => {
        const results = await call([
            add([uint32(1)]),
            add([]),
            add([uint32(1), uint32(2), uint32(3)]),
            add([{ dataType: DataType.Double, value: 1.5 }, uint32(2)]),
            add([uint32(1), { dataType: DataType.String, value: "2" }]),
            add([uint32(1), { dataType: DataType.UInt32, value: [2, 3] }]),
            add([uint32(5), uint32(6)])
        ]);
        assert.deepEqual(results.map((r) => r.statusCode.name), [
            "BadArgumentsMissing",
            "BadArgumentsMissing",
            "BadTooManyArguments",
            "BadInvalidArgument",
            "BadInvalidArgument",
            "BadInvalidArgument",
            "Good"
        ]);
        assert.deepEqual(results[3].inputArgumentResults.map((r) => r.name), ["BadTypeMismatch", "Good"]);
        assert.deepEqual(results[4].inputArgumentResults.map((r) => r.name), ["Good", "BadTypeMismatch"]);
        assert.deepEqual(results[5].inputArgumentResults.map((r) => r.name), ["Good", "BadTypeMismatch"]);
        for (const failed of results.slice(0, 6)) assert.equal(failed.outputArguments.length, 0);
        assert.equal(results[6].outputArguments[0].value, 11);
    });

    it("refuses unknown objects and methods, and a method that is not the object's", async () => {
        const two = [uint32(1), uint32(2)];
        const results = await call([
            add(two, "ns=1;s=NoSuchObject"),
            add(two, nodes.MyFolder, "ns=1;s=NoSuchMethod"),
            add(two, nodes.Server),
            add(two, nodes.MyFolder, nodes.MyStoredVariable),
            add(two, nodes.FolderType),
            add(two, nodes.MyStoredVariable),
            add(two)
        ]);
        // An ObjectType may own a method; FolderType does not own this one. A Variable owns none.
        assert.deepEqual(results.map((r) => r.statusCode.name), ["BadNodeIdUnknown", "BadMethodInvalid",
            "BadMethodInvalid", "BadMethodInvalid", "BadMethodInvalid", "BadNodeIdInvalid", "Good"]);
    });

    it("refuses an empty request, and one of more calls than the server's limit", async () => {
        const { fault } = await transact(session, new CallRequest({ methodsToCall: [] }));
        assert.equal(fault, StatusCodes.BadNothingToDo);
        const many = Array.from({ length: 101 }, () => add([uint32(1), uint32(2)]));
        const refused = await transact(session, new CallRequest({ methodsToCall: many }));
        assert.equal(refused.fault, StatusCodes.BadTooManyOperations);
        assert.equal(refused.response.results.length, 0);
    });
});
