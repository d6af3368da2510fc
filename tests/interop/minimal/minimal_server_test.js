"use strict";
// The README's server of one's own (examples/minimal) as its user runs it: its variable
// read and written through the application's reader/writer, its method called, each with
// the refusals that matter, and its stop on SIGTERM. TRAVO_MINIMAL_SERVER names the
// binary, TRAVO_MINIMAL_FOLDER the folder it starts in, which holds NodesetFiles/ (the
// repository root unless given): CTest passes the build's own binary, and
// tests/consumer/consumer_test.sh the ones that projects of their own built.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { AttributeIds, DataType, StatusCodes } = require("node-opcua");

const { createClient, closeQuietly, useServer, withTimeout } = require("../e2e/lib/client");
const { delay } = require("../e2e/lib/endpoint");

const PORT = 4840;
const ENDPOINT_URL = `opc.tcp://localhost:${PORT}`;
const SETPOINT = "ns=1;s=Plant/Setpoint";
const PLANT = "ns=1;s=Plant";
const ADJUST = "ns=1;s=Plant/Adjust";
// A hang guard only.
const LINE_TIMEOUT_MS = 10000;

if (!process.env.TRAVO_MINIMAL_SERVER) throw new Error("TRAVO_MINIMAL_SERVER must name the minimal server's binary");
let client;
let session;
const server = useServer({
    binary: process.env.TRAVO_MINIMAL_SERVER,
    cwd: process.env.TRAVO_MINIMAL_FOLDER,
    port: PORT,
    setup: async () => {
        client = createClient();
        await withTimeout(client.connect(ENDPOINT_URL), "connect");
        session = await withTimeout(client.createSession(), "CreateSession/ActivateSession");
    },
    teardown: () => closeQuietly(client, session)
});

const double = (value) => ({ dataType: DataType.Double, value });

describe("the minimal server", () => {
    it("says where it serves, and nothing else", async () => {
        // It listens from its Initialise on and says so after its Start: the line may
        // come a moment after the first client.
        const deadline = Date.now() + LINE_TIMEOUT_MS;
        while (!server.output.endsWith("\n") && Date.now() < deadline) await delay(20);
        assert.equal(server.output, `serving ${ENDPOINT_URL}\n`);
    });

    async function readSetpoint() {
        const value = await withTimeout(session.read({ nodeId: SETPOINT, attributeId: AttributeIds.Value }), "Read");
        assert.equal(value.statusCode, StatusCodes.Good);
        assert.equal(value.value.dataType, DataType.Double);
        return value.value.value;
    }

    async function write(variant) {
        return withTimeout(session.write({ nodeId: SETPOINT, attributeId: AttributeIds.Value, value: { value: variant } }),
            "Write");
    }

    async function adjust(inputArguments) {
        return withTimeout(session.call({ objectId: PLANT, methodId: ADJUST, inputArguments }), "Call");
    }

    it("browses to its folder's variable and method", async () => {
        const result = await withTimeout(session.browse(PLANT), "Browse");
        assert.equal(result.statusCode, StatusCodes.Good);
        assert.deepEqual(result.references.map((r) => [r.browseName.toString(), r.nodeId.toString()]).sort(),
            [["1:Adjust", ADJUST], ["1:Setpoint", SETPOINT]]);
    });

    it("reads the application's setpoint, which starts at 20", async () => {
        assert.equal(await readSetpoint(), 20);
    });

    it("writes a Double into the application and refuses any other type", async () => {
        assert.equal(await write(double(7.25)), StatusCodes.Good);
        assert.equal(await readSetpoint(), 7.25);
        const refused = [{ dataType: DataType.UInt32, value: 7 }, { dataType: DataType.String, value: "7" }];
        for (const variant of refused) {
            assert.equal(await write(variant), StatusCodes.BadTypeMismatch, DataType[variant.dataType]);
        }
        assert.equal(await readSetpoint(), 7.25);
    });

    it("adjusts the setpoint by the method's Delta and answers the new one", async () => {
        const start = await readSetpoint();
        const result = await adjust([double(1.5)]);
        assert.equal(result.statusCode, StatusCodes.Good);
        assert.equal(result.outputArguments.length, 1);
        assert.equal(result.outputArguments[0].dataType, DataType.Double);
        assert.equal(result.outputArguments[0].value, start + 1.5);
        assert.equal(await readSetpoint(), start + 1.5);
    });

    it("refuses a call without its one Double, and the setpoint stays", async () => {
        const start = await readSetpoint();
        for (const inputArguments of [[], [{ dataType: DataType.UInt32, value: 1 }], [double(1), double(2)]]) {
            const result = await adjust(inputArguments);
            assert.ok(result.statusCode.isNotGood(), `${JSON.stringify(inputArguments)}: ${result.statusCode}`);
        }
        assert.equal(await readSetpoint(), start);
    });
});
