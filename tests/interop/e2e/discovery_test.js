"use strict";
// GetEndpoints and FindServers, without a session, as a generic client discovers the server.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const { MessageSecurityMode, UserTokenType, ApplicationType, SecurityPolicy } = require("node-opcua");
const { connect, closeQuietly, useServer, withTimeout } = require("./lib/client");
const { ENDPOINT_URL, PORT } = require("./lib/endpoint");
const nodes = require("./lib/nodes");

const BINARY_PROFILE = "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";

useServer();

describe("GetEndpoints", () => {
    it("offers exactly the unsecured endpoint with anonymous users, echoing the requested URL", async () => {
        const client = await connect();
        try {
            const endpoints = await withTimeout(client.getEndpoints(), "GetEndpoints");
            assert.equal(endpoints.length, 1);
            const [endpoint] = endpoints;
            assert.equal(endpoint.endpointUrl, ENDPOINT_URL);
            assert.equal(endpoint.securityMode, MessageSecurityMode.None);
            assert.equal(endpoint.securityPolicyUri, SecurityPolicy.None);
            assert.equal(endpoint.securityLevel, 0);
            assert.equal(endpoint.transportProfileUri, BINARY_PROFILE);
            assert.ok(!endpoint.serverCertificate || endpoint.serverCertificate.length === 0);
            assert.deepEqual(endpoint.userIdentityTokens.map((t) => t.tokenType), [UserTokenType.Anonymous]);
            assert.equal(endpoint.userIdentityTokens[0].policyId, "1");

            const server = endpoint.server;
            assert.equal(server.applicationUri, nodes.APPLICATION_URI);
            assert.equal(server.productUri, nodes.PRODUCT_URI);
            assert.equal(server.applicationName.text, nodes.PRODUCT_NAME);
            assert.equal(server.applicationType, ApplicationType.Server);
            assert.deepEqual(server.discoveryUrls, [ENDPOINT_URL]);
        } finally {
            await closeQuietly(client);
        }
    });

    it("answers with the URL spelled as the client asked for it", async () => {
        const client = await connect();
        try {
            const url = `opc.tcp://127.0.0.1:${PORT}/some/path`;
            const endpoints = await withTimeout(client.getEndpoints({ endpointUrl: url }), "GetEndpoints");
            assert.equal(endpoints.length, 1);
            assert.equal(endpoints[0].endpointUrl, url);
            assert.deepEqual(endpoints[0].server.discoveryUrls, [url]);
        } finally {
            await closeQuietly(client);
        }
    });

    it("filters by transport profile", async () => {
        const client = await connect();
        try {
            const other = await withTimeout(
                client.getEndpoints({ profileUris: ["http://opcfoundation.org/UA-Profile/Transport/https-uabinary"] }),
                "GetEndpoints");
            assert.deepEqual(other, []);
            const binary = await withTimeout(
                client.getEndpoints({ profileUris: ["urn:nothing", BINARY_PROFILE] }), "GetEndpoints");
            assert.equal(binary.length, 1);
        } finally {
            await closeQuietly(client);
        }
    });
});

describe("FindServers", () => {
    it("describes this server alone", async () => {
        const client = await connect();
        try {
            const servers = await withTimeout(client.findServers(), "FindServers");
            assert.equal(servers.length, 1);
            const [server] = servers;
            assert.equal(server.applicationUri, nodes.APPLICATION_URI);
            assert.equal(server.productUri, nodes.PRODUCT_URI);
            assert.equal(server.applicationName.text, nodes.PRODUCT_NAME);
            assert.equal(server.applicationName.locale, null);
            assert.equal(server.applicationType, ApplicationType.Server);
            assert.deepEqual(server.discoveryUrls, [ENDPOINT_URL]);
        } finally {
            await closeQuietly(client);
        }
    });

    it("filters by server URI", async () => {
        const client = await connect();
        try {
            const none = await withTimeout(client.findServers({ serverUris: ["urn:another:server"] }), "FindServers");
            assert.deepEqual(none, []);
            const found = await withTimeout(
                client.findServers({ serverUris: ["urn:another:server", nodes.APPLICATION_URI] }), "FindServers");
            assert.equal(found.length, 1);
            assert.equal(found[0].applicationUri, nodes.APPLICATION_URI);
        } finally {
            await closeQuietly(client);
        }
    });
});
