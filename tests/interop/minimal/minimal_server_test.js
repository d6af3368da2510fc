"use strict";
// The README's server of one's own (examples/minimal) as its user runs it: its variable
// read and written through the application's reader/writer, its method called, each with
// the refusals that matter, and its stop on SIGTERM. TRAVO_MINIMAL_SERVER names the
// binary, TRAVO_MINIMAL_FOLDER the folder it starts in, which holds NodesetFiles/ (the
// repository root unless given): CTest passes the build's own binary, and
// tests/consumer/consumer_test.sh the ones that projects of their own built.

const assert = require("node:assert/strict");
const { after, before, describe, it } = require("node:test");
const { spawn } = require("child_process");
const path = require("path");
const { AttributeIds, DataType, StatusCodes } = require("node-opcua");

const { createClient, closeQuietly, withTimeout } = require("../e2e/lib/client");
const { delay } = require("../e2e/lib/endpoint");
const { listensOn } = require("../e2e/lib/listening");

const PORT = 4840;
const ENDPOINT_URL = `opc.tcp://localhost:${PORT}`;
const SERVING = `serving ${ENDPOINT_URL}\n`;
const SETPOINT = "ns=1;s=Plant/Setpoint";
const PLANT = "ns=1;s=Plant";
const ADJUST = "ns=1;s=Plant/Adjust";
// Bounds on waits, far above what a healthy run takes.
const START_TIMEOUT_MS = 30000;
const EXIT_TIMEOUT_MS = 20000;

function startServer() {
    const binary = process.env.TRAVO_MINIMAL_SERVER;
    if (!binary) throw new Error("TRAVO_MINIMAL_SERVER must name the minimal server's binary");
    const cwd = process.env.TRAVO_MINIMAL_FOLDER || path.resolve(__dirname, "..", "..", "..");
    const child = spawn(binary, [], { cwd, stdio: ["ignore", "pipe", "pipe"] });
    const run = { child, stdout: "", stderr: "", exit: null };
    child.stdout.on("data", (chunk) => { run.stdout += chunk.toString("utf8"); });
    child.stderr.on("data", (chunk) => { run.stderr += chunk.toString("utf8"); });
    run.exited = new Promise((resolve) => {
        child.once("close", (code, signal) => {
            run.exit = { code, signal };
            resolve(run.exit);
        });
    });
    return run;
}

// It says where it serves once started; by then it listens.
async function waitUntilServing(run) {
    const deadline = Date.now() + START_TIMEOUT_MS;
    while (!(run.stdout === SERVING && listensOn(PORT))) {
        assert.equal(run.exit, null, `exited during start-up: ${JSON.stringify(run.exit)}\n${run.stderr}`);
        assert.ok(Date.now() < deadline, `not serving after ${START_TIMEOUT_MS} ms\n${run.stdout}${run.stderr}`);
        await delay(20);
    }
}

async function stopServer(run) {
    run.child.kill("SIGTERM");
    let timer;
    const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve(null), EXIT_TIMEOUT_MS); });
    const exit = await Promise.race([run.exited, timeout]);
    clearTimeout(timer);
    if (exit === null) {
        run.child.kill("SIGKILL");
        await run.exited;
        assert.fail(`still running ${EXIT_TIMEOUT_MS} ms after SIGTERM\n${run.stderr}`);
    }
    return exit;
}

const double = (value) => ({ dataType: DataType.Double, value });

describe("the minimal server", () => {
    let run;
    let client;
    let session;

    before(async () => {
        run = startServer();
        await waitUntilServing(run);
        client = createClient();
        await withTimeout(client.connect(ENDPOINT_URL), "connect");
        session = await withTimeout(client.createSession(), "CreateSession/ActivateSession");
    });

    after(async () => {
        if (!run) return;
        try {
            await closeQuietly(client, session);
        } finally {
            const exit = run.exit === null ? await stopServer(run) : run.exit;
            assert.deepEqual(exit, { code: 0, signal: null }, `did not stop cleanly on SIGTERM\n${run.stderr}`);
            assert.equal(run.stderr, "");
        }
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
