"use strict";
// A relay on a port of its own that holds every chunk `ms` each way, as if the server
// were on another host: a real client behind it is a network round trip away.

const net = require("net");
const { HOST, PORT, ENDPOINT_URL } = require("./endpoint");

// Resolves to { port, endpointUrl, close }.
function delayingRelay(ms = 10) {
    const sockets = new Set();
    const relay = net.createServer((near) => {
        const far = net.connect({ host: HOST, port: PORT });
        for (const socket of [near, far]) {
            sockets.add(socket);
            socket.on("error", () => {});
            socket.on("close", () => sockets.delete(socket));
        }
        const forward = (from, to) => {
            from.on("data", (chunk) => setTimeout(() => to.write(chunk), ms));
            from.on("close", () => setTimeout(() => to.destroy(), ms));
        };
        forward(near, far);
        forward(far, near);
    });
    return new Promise((resolve) => {
        relay.listen(0, HOST, () => resolve({
            port: relay.address().port,
            endpointUrl: ENDPOINT_URL.replace(`:${PORT}`, `:${relay.address().port}`),
            close: () => {
                for (const socket of sockets) socket.destroy();
                return new Promise((done) => relay.close(done));
            }
        }));
    });
}

module.exports = { delayingRelay };
