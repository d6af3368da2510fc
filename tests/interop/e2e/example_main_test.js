"use strict";
// The example server's program as a user runs it: the banner, the ways it stops and
// their exit codes, and what it says when it cannot start. Each case starts the binary
// itself, with the standard input, output and folder the case needs.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const { AttributeIds, DataType } = require("node-opcua");

const { PORT, delay } = require("./lib/endpoint");
const { answersHello } = require("./lib/uatcp");
const { REPO_ROOT, findServerBinary } = require("./lib/server_process");
const { connectWithSession } = require("./lib/client");
const nodes = require("./lib/nodes");

// Bounds on waits for events, far above what a healthy run takes.
const START_TIMEOUT_MS = 30000;
const EXIT_TIMEOUT_MS = 20000;
const STARS = "*".repeat(76);
const BANNER = `${STARS}\n     Discovery and Server Endpoints are at: 'opc.tcp://localhost:55000'     \n${STARS}\n` +
    "Press any key to exit...\n";
const NODESET = path.join("NodesetFiles", "EmbeddedProfile_StandardNodes.xml");
const SIGINT_BIT = 1n << 1n;
const SIGTERM_BIT = 1n << 14n;
// The thread sanitizer runs a handler only once the thread leaves a call it knows to
// block, and opening a pipe nobody writes is not one of them.
const SIGNALS_HELD_IN_OPEN = process.env.TRAVO_EXAMPLE_THREAD_SANITIZER === "1" &&
    "a thread-sanitized server handles no signal while it waits to open the NodeSet file";

function temporaryFolder() {
    return fs.mkdtempSync(path.join(os.tmpdir(), "travo-main-"));
}

// The server binary as a child: stdin a pipe (or "ignore" for /dev/null), stdout a pipe
// or, given a file, that file; run through the wrapper command when one is given.
function startExample({ cwd = REPO_ROOT, stdin = "pipe", stdoutFile = null, wrapper = [] } = {}) {
    const stdoutFd = stdoutFile === null ? null : fs.openSync(stdoutFile, "w");
    const command = [...wrapper, findServerBinary()];
    const child = spawn(command[0], command.slice(1),
        { cwd, stdio: [stdin, stdoutFd === null ? "pipe" : stdoutFd, "pipe"] });
    if (stdoutFd !== null) fs.closeSync(stdoutFd);
    const run = { child, stdout: "", stderr: "", exit: null };
    if (child.stdout) child.stdout.on("data", (chunk) => { run.stdout += chunk.toString("utf8"); });
    child.stderr.on("data", (chunk) => { run.stderr += chunk.toString("utf8"); });
    run.exited = new Promise((resolve) => {
        // "close": the exit and the end of every output pipe, so nothing it wrote is missed.
        child.once("close", (code, signal) => {
            run.exit = { code, signal };
            resolve(run.exit);
        });
    });
    return run;
}

async function waitForExit(run, what) {
    let timer;
    const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve(null), EXIT_TIMEOUT_MS); });
    const exit = await Promise.race([run.exited, timeout]);
    clearTimeout(timer);
    if (exit === null) {
        run.child.kill("SIGKILL");
        await run.exited;
        assert.fail(`${what}: still running after ${EXIT_TIMEOUT_MS} ms\n${run.stderr}`);
    }
    return exit;
}

// Until it answers a Hello with an Acknowledge, which it does only once started.
async function waitUntilServing(run) {
    const deadline = Date.now() + START_TIMEOUT_MS;
    while (!(await answersHello())) {
        assert.equal(run.exit, null, `exited during start-up: ${JSON.stringify(run.exit)}\n${run.stderr}`);
        assert.ok(Date.now() < deadline, `not serving after ${START_TIMEOUT_MS} ms\n${run.stderr}`);
        await delay(20);
    }
}

async function stopWith(run, signal) {
    run.child.kill(signal);
    return waitForExit(run, signal);
}

// The child's entry in /proc. Where the process namespace has no /proc of its own, the
// child has another number there: it is the process whose parent we are and whose
// innermost number is the child's.
function procEntryOf(child) {
    const ours = fs.readFileSync("/proc/self/status", "utf8").match(/^NSpid:\s+(\d+)/m)[1];
    for (const entry of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(entry)) continue;
        let status;
        try {
            status = fs.readFileSync(`/proc/${entry}/status`, "utf8");
        } catch (_) {
            continue;
        }
        const parent = status.match(/^PPid:\s+(\d+)/m);
        const numbers = status.match(/^NSpid:\s+([\d\s]+)$/m);
        if (!parent || !numbers || parent[1] !== ours) continue;
        if (numbers[1].trim().split(/\s+/).pop() === String(child.pid)) return `/proc/${entry}`;
    }
    return null;
}

// The standard nodes with more elements before the end of their root.
function standardNodesWith(elements) {
    const text = fs.readFileSync(path.join(REPO_ROOT, NODESET), "utf8");
    const end = text.lastIndexOf("</UANodeSet>");
    return text.slice(0, end) + elements + text.slice(end);
}

// Root reads a file of mode 000; without the capabilities that let it, it cannot.
const AS_A_USER_WITHOUT_RIGHTS = process.getuid() === 0 ?
    ["setpriv", "--bounding-set=-dac_override,-dac_read_search"] : [];

function caughtSignals(entry) {
    try {
        return BigInt("0x" + fs.readFileSync(`${entry}/status`, "utf8").match(/^SigCgt:\s+([0-9a-f]+)/m)[1]);
    } catch (_) {
        return 0n;
    }
}

describe("the example's start", () => {
    it("prints the banner, whole and flushed, before it serves anyone", async () => {
        const folder = temporaryFolder();
        const output = path.join(folder, "stdout");
        const run = startExample({ stdoutFile: output });
        try {
            await waitUntilServing(run);
            // Written before the server started, so there by the first Acknowledge, also
            // into a file, where standard output is buffered.
            assert.equal(fs.readFileSync(output, "utf8"), BANNER);
            assert.deepEqual(await stopWith(run, "SIGTERM"), { code: 0, signal: null });
            assert.equal(fs.readFileSync(output, "utf8"), BANNER);
            assert.equal(run.stderr, "");
        } finally {
            run.child.kill("SIGKILL");
            fs.rmSync(folder, { recursive: true, force: true });
        }
    });

    it("cannot listen on a port another process holds: exit code 255 and one line saying so", async () => {
        const holder = net.createServer();
        await new Promise((resolve, reject) => {
            holder.once("error", reject);
            holder.listen(PORT, "0.0.0.0", resolve);
        });
        try {
            const run = startExample();
            assert.deepEqual(await waitForExit(run, "port taken"), { code: 255, signal: null });
            assert.equal(run.stderr, "travo: cannot start the server on port 55000: BadResourceUnavailable (0x80040000)\n");
            assert.equal(run.stdout, "");
        } finally {
            await new Promise((resolve) => holder.close(resolve));
        }
    });

    // Each names what to fix, in the system's or the parser's words (which the case does
    // not pin), and ends with 255.
    it("cannot load the NodeSet file from the folder it was started in: exit code 255 and one line naming it and why", async () => {
        const cases = [
            ["missing", null, /No such file or directory/i],
            ["a directory", (file) => fs.mkdirSync(file), /directory/i],
            ["unreadable", (file) => { fs.writeFileSync(file, "<UANodeSet/>"); fs.chmodSync(file, 0o000); },
                /permission/i, AS_A_USER_WITHOUT_RIGHTS],
            ["empty", (file) => fs.writeFileSync(file, ""), /empty/i],
            ["no XML", (file) => fs.writeFileSync(file, "not a NodeSet document"), /XML.*line.*\b1\b/i],
            ["truncated", (file) => fs.writeFileSync(file, fs.readFileSync(path.join(REPO_ROOT, NODESET)).subarray(0, 5000)),
                /XML.*line.*\b\d+\b/i],
            // Sparse: the size is refused before anything is read.
            ["too large", (file) => { fs.closeSync(fs.openSync(file, "w")); fs.truncateSync(file, 68 * 1000 * 1000); },
                /68000000\b.*67108864\b/],
            ["a node refused", (file) => fs.writeFileSync(file, standardNodesWith('<UAObject NodeId="i=85" BrowseName="Again"/>\n')),
                /UAObject i=85 at line \d+: .*NodeId/],
        ];
        for (const [what, make, cause, wrapper = []] of cases) {
            const folder = temporaryFolder();
            try {
                fs.mkdirSync(path.join(folder, "NodesetFiles"));
                if (make !== null) make(path.join(folder, NODESET));
                // The folder is the user's alone; a user without rights must still enter it.
                fs.chmodSync(folder, 0o755);
                const run = startExample({ cwd: folder, wrapper });
                assert.deepEqual(await waitForExit(run, what), { code: 255, signal: null }, `${what}: ${run.stderr}`);
                assert.match(run.stderr,
                    /^travo: cannot load the standard nodes from \.\/NodesetFiles\/EmbeddedProfile_StandardNodes\.xml: [^\n]+: Bad\w+ \(0x8[0-9A-F]{7}\)\n$/,
                    what);
                const said = run.stderr.slice(0, run.stderr.lastIndexOf(": Bad"));
                assert.match(said, cause, what);
                assert.equal(run.stdout, "", what);
            } finally {
                fs.rmSync(folder, { recursive: true, force: true });
            }
        }
    });

    // The node is made without its parent, so browsing never reaches it: the user is told,
    // and the server serves all the same.
    it("starts with a reference to a node that is nowhere and says so in one line", async () => {
        const folder = temporaryFolder();
        let run = null;
        try {
            fs.mkdirSync(path.join(folder, "NodesetFiles"));
            fs.writeFileSync(path.join(folder, NODESET), standardNodesWith(
                '<UAObject NodeId="i=990001" BrowseName="Lost"><References>' +
                '<Reference ReferenceType="Organizes" IsForward="false">i=990000</Reference></References></UAObject>\n'));
            run = startExample({ cwd: folder });
            await waitUntilServing(run);
            // Read once the process is gone and its pipes are drained.
            assert.deepEqual(await stopWith(run, "SIGTERM"), { code: 0, signal: null });
            assert.match(run.stderr,
                /^travo: \.\/NodesetFiles\/EmbeddedProfile_StandardNodes\.xml: 1 reference names a node that is in neither the file nor the address space: i=990000 -Organizes-> i=990001 \(line \d+\)\n$/);
            assert.equal(run.stdout, BANNER);
        } finally {
            if (run !== null) run.child.kill("SIGKILL");
            fs.rmSync(folder, { recursive: true, force: true });
        }
    });

    // The NodeSet file is a named pipe nobody writes: the start-up waits in the import
    // for as long as the case likes.
    it("ends a start-up at once on SIGINT or SIGTERM, with 128 and the signal's number and one line saying so",
        { skip: SIGNALS_HELD_IN_OPEN }, async () => {
        for (const [signal, code] of [["SIGINT", 130], ["SIGTERM", 143]]) {
            const folder = temporaryFolder();
            fs.mkdirSync(path.join(folder, "NodesetFiles"));
            execFileSync("mkfifo", [path.join(folder, NODESET)]);
            const run = startExample({ cwd: folder });
            try {
                // Once the stop signals are caught, main is past its first step and the
                // import cannot end.
                const deadline = Date.now() + START_TIMEOUT_MS;
                let entry = null;
                while (entry === null || (caughtSignals(entry) & (SIGINT_BIT | SIGTERM_BIT)) !== (SIGINT_BIT | SIGTERM_BIT)) {
                    assert.equal(run.exit, null, `${signal}: exited early ${JSON.stringify(run.exit)}\n${run.stderr}`);
                    assert.ok(Date.now() < deadline, `${signal}: the stop signals are not caught during start-up`);
                    await delay(20);
                    entry = entry || procEntryOf(run.child);
                }
                assert.deepEqual(await stopWith(run, signal), { code, signal: null }, signal);
                assert.equal(run.stderr, `travo: start-up stopped by ${signal}\n`, signal);
                assert.equal(run.stdout, "", signal);
            } finally {
                run.child.kill("SIGKILL");
                fs.rmSync(folder, { recursive: true, force: true });
            }
        }
    });
});

describe("the example's stop", () => {
    it("stops with exit code 0 on a key", async () => {
        const run = startExample();
        try {
            await waitUntilServing(run);
            run.child.stdin.write("q");
            assert.deepEqual(await waitForExit(run, "key"), { code: 0, signal: null });
            assert.equal(run.stdout, BANNER);
            assert.equal(run.stderr, "");
        } finally {
            run.child.kill("SIGKILL");
        }
    });

    it("stops with exit code 0 on SIGINT and on SIGTERM", async () => {
        for (const signal of ["SIGINT", "SIGTERM"]) {
            const run = startExample();
            try {
                await waitUntilServing(run);
                assert.deepEqual(await stopWith(run, signal), { code: 0, signal: null }, signal);
                assert.equal(run.stderr, "", signal);
            } finally {
                run.child.kill("SIGKILL");
            }
        }
    });

    // Nothing arrives to wait for: the case gives the key poll (once a second) a few turns.
    it("takes standard input at its end, or /dev/null, for no key", async () => {
        for (const [what, stdin] of [["a closed pipe", "pipe"], ["/dev/null", "ignore"]]) {
            const run = startExample({ stdin });
            try {
                await waitUntilServing(run);
                if (stdin === "pipe") run.child.stdin.end();
                await delay(3000);
                assert.equal(run.exit, null, `${what}: stopped (${JSON.stringify(run.exit)})`);
                assert.ok(await answersHello(), what);
                assert.deepEqual(await stopWith(run, "SIGTERM"), { code: 0, signal: null }, what);
            } finally {
                run.child.kill("SIGKILL");
            }
        }
    });

    // Reads of the asynchronous variable are queued on its device's own thread; a stop
    // in the middle of them must still end in order, and (under the sanitizers) leak
    // nothing.
    it("stops with exit code 0 while clients read the asynchronous variable", async () => {
        const CLIENTS = 4;
        const READS_BEFORE_STOP = 50;
        for (const signal of ["SIGTERM", "SIGINT", "SIGTERM"]) {
            const run = startExample();
            const peers = [];
            try {
                await waitUntilServing(run);
                for (let i = 0; i < CLIENTS; ++i) peers.push(await connectWithSession());
                let reads = 0;
                let stopping = false;
                let enoughReads;
                const enough = new Promise((resolve) => { enoughReads = resolve; });
                // Each reads on until the stop takes its session away.
                const readers = peers.map(async ({ session }) => {
                    for (;;) {
                        try {
                            const value = await session.read({ nodeId: nodes.MyAsynchronousVariable, attributeId: AttributeIds.Value });
                            assert.equal(value.value.dataType, DataType.UInt32);
                        } catch (err) {
                            if (stopping) return;
                            throw err;
                        }
                        if (++reads === READS_BEFORE_STOP * CLIENTS) enoughReads();
                    }
                });
                await Promise.race([enough, Promise.all(readers)]);
                // From here on the readers' failures are the stop's doing.
                stopping = true;
                run.child.kill(signal);
                const exit = await waitForExit(run, `${signal} while reading`);
                await Promise.allSettled(readers);
                assert.deepEqual(exit, { code: 0, signal: null }, `${signal}: ${run.stderr}`);
            } finally {
                run.child.kill("SIGKILL");
                await Promise.allSettled(peers.map(({ client }) => client.disconnect()));
            }
        }
    });
});
