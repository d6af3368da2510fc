"use strict";
// The example's port stays free for the example between the servers the tests start: no
// connection tried while nothing listens reaches itself on it (see lib/listening.js). The
// cases narrow the local range to the port and its neighbour, where that would happen on
// every other try; they need the network of their own that tools/own-network.sh makes.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const fs = require("fs");
const net = require("net");

const { PORT, HOST } = require("./lib/endpoint");
const { answersHello } = require("./lib/uatcp");
const { listensOn } = require("./lib/listening");

const RANGE = "/proc/sys/net/ipv4/ip_local_port_range";
const RESERVED = "/proc/sys/net/ipv4/ip_local_reserved_ports";
const TRIES = 10;
const NOT_ISOLATED = process.env.TRAVO_INTEROP_ISOLATED !== "1" && "needs a network namespace of its own";

// Runs `body` with the namespace's settings changed, and puts them back after.
async function withSettings(settings, body) {
    const before = Object.fromEntries(Object.keys(settings).map((file) => [file, fs.readFileSync(file, "utf8").trim()]));
    try {
        for (const [file, value] of Object.entries(settings)) fs.writeFileSync(file, `${value}\n`);
        await body();
    } finally {
        for (const [file, value] of Object.entries(before)) fs.writeFileSync(file, `${value}\n`);
    }
}

function tryConnect() {
    return new Promise((resolve) => {
        const socket = net.connect({ host: HOST, port: PORT });
        socket.once("connect", () => {
            socket.destroy();
            resolve("connected");
        });
        socket.once("error", (err) => resolve(err.code));
    });
}

function listen(port) {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once("error", reject);
        server.listen(port, "0.0.0.0", () => resolve(server));
    });
}

async function assertPortFree(what) {
    const server = await listen(PORT).catch((err) => assert.fail(`${what}: the port is held (${err.code})`));
    await new Promise((resolve) => server.close(resolve));
}

describe("the example's port between servers", { skip: NOT_ISOLATED }, () => {
    it("is never a connection's own end", async () => {
        await withSettings({ [RANGE]: `${PORT} ${PORT + 1}` }, async () => {
            for (let i = 0; i < TRIES; ++i) assert.equal(await tryConnect(), "ECONNREFUSED", `try ${i}`);
            await assertPortFree("after the tries");
        });
    });

    it("is not tried by the wait for a server while nothing listens", async () => {
        await withSettings({ [RANGE]: `${PORT} ${PORT + 1}`, [RESERVED]: "" }, async () => {
            assert.equal(listensOn(PORT), false);
            for (let i = 0; i < TRIES; ++i) assert.equal(await answersHello(), false, `try ${i}`);
            await assertPortFree("after the waits");
        });
    });

    it("is seen listening while a server listens, and not after", async () => {
        const server = await listen(PORT);
        try {
            assert.equal(listensOn(PORT), true);
            assert.equal(listensOn(PORT + 1), false);
        } finally {
            await new Promise((resolve) => server.close(resolve));
        }
        assert.equal(listensOn(PORT), false);
    });
});
