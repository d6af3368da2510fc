"use strict";
// Starts the example server binary for one test file and stops it again. The example
// listens on a fixed port, so the port must be free before we start it: a stale server
// left by someone else would otherwise answer in its place and the test would prove
// nothing about this build.

const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");

const { PORT, delay } = require("./endpoint");
const { answersHello } = require("./uatcp");
const { listensOn } = require("./listening");

const REPO_ROOT = path.resolve(__dirname, "..", "..", "..", "..");

const START_TIMEOUT_MS = 20000;
const STOP_TIMEOUT_MS = 20000;
const PORT_FREE_TIMEOUT_MS = 10000;
const OUTPUT_TAIL_BYTES = 16384;

// The binary CTest passes in, else the newest build under the repository.
function findServerBinary() {
    const fromEnv = process.env.TRAVO_EXAMPLE_SERVER;
    if (fromEnv) {
        if (!fs.existsSync(fromEnv)) throw new Error(`TRAVO_EXAMPLE_SERVER=${fromEnv} does not exist`);
        return fromEnv;
    }
    const candidates = [];
    const relative = path.join("examples", "server", "travo_example_server");
    for (const entry of fs.readdirSync(REPO_ROOT)) {
        if (!entry.startsWith("build")) continue;
        for (const sub of ["", "release", "asan"]) {
            const file = path.join(REPO_ROOT, entry, sub, relative);
            if (fs.existsSync(file)) candidates.push({ file, mtime: fs.statSync(file).mtimeMs });
        }
    }
    if (candidates.length === 0) {
        throw new Error("no travo_example_server found: build it or set TRAVO_EXAMPLE_SERVER");
    }
    candidates.sort((a, b) => b.mtime - a.mtime);
    return candidates[0].file;
}

async function waitForFreePort(port) {
    const deadline = Date.now() + PORT_FREE_TIMEOUT_MS;
    while (listensOn(port)) {
        if (Date.now() > deadline) {
            throw new Error(`port ${port} is in use by another process: stop it before running the interop tests`);
        }
        await delay(200);
    }
}

// Another server than the example names its binary, the folder it starts in and its port.
class ServerProcess {
    constructor(binary, { cwd = REPO_ROOT, port = PORT } = {}) {
        this.binary = binary || findServerBinary();
        this.cwd = cwd;
        this.port = port;
        this.child = null;
        this.output = "";
        this.exit = null;
        this.exited = null;
    }

    // The last part of what the server wrote, for failure messages.
    tail() {
        return this.output.slice(-OUTPUT_TAIL_BYTES);
    }

    isRunning() {
        return this.child !== null && this.exit === null;
    }

    async start() {
        await waitForFreePort(this.port);
        // stdin stays an open pipe: the example ends on a key press, and we never press one.
        this.child = spawn(this.binary, [], { cwd: this.cwd, stdio: ["pipe", "pipe", "pipe"] });
        const collect = (chunk) => {
            this.output += chunk.toString("utf8");
            if (this.output.length > 4 * OUTPUT_TAIL_BYTES) this.output = this.output.slice(-2 * OUTPUT_TAIL_BYTES);
        };
        this.child.stdout.on("data", collect);
        this.child.stderr.on("data", collect);
        this.exited = new Promise((resolve) => {
            this.child.once("exit", (code, signal) => {
                this.exit = { code, signal };
                resolve(this.exit);
            });
        });
        const deadline = Date.now() + START_TIMEOUT_MS;
        for (;;) {
            if (this.exit !== null) {
                throw new Error(`server exited during start-up (${JSON.stringify(this.exit)}):\n${this.tail()}`);
            }
            // It listens a moment before it serves: until then connections are dropped.
            if (await answersHello(this.port)) return;
            if (Date.now() > deadline) {
                await this.kill();
                throw new Error(`server did not listen on ${this.port} within ${START_TIMEOUT_MS} ms:\n${this.tail()}`);
            }
            await delay(50);
        }
    }

    // SIGTERM is the example's orderly stop. Resolves to the exit record; a stop that hangs
    // is ended with SIGKILL and reported as such.
    async stop() {
        if (this.child === null) return null;
        if (this.exit !== null) return this.exit;
        this.child.kill("SIGTERM");
        let timer;
        const timeout = new Promise((resolve) => {
            timer = setTimeout(() => resolve("timeout"), STOP_TIMEOUT_MS);
        });
        const result = await Promise.race([this.exited, timeout]);
        clearTimeout(timer);
        if (result === "timeout") {
            await this.kill();
            return { code: null, signal: "SIGKILL", hung: true };
        }
        return result;
    }

    async kill() {
        if (this.child !== null && this.exit === null) {
            this.child.kill("SIGKILL");
            await this.exited;
        }
    }
}

module.exports = { ServerProcess, REPO_ROOT, findServerBinary };
