"use strict";
// The View services: Browse with its filters, BrowseNext over continuation points,
// TranslateBrowsePathsToNodeIds, RegisterNodes and UnregisterNodes.

const assert = require("node:assert/strict");
const { describe, it } = require("node:test");
const {
    AttributeIds,
    BrowseDirection,
    BrowseRequest,
    BrowseNextRequest,
    NodeClass,
    RegisterNodesRequest,
    StatusCodes,
    TranslateBrowsePathsToNodeIdsRequest,
    UnregisterNodesRequest,
    makeBrowsePath,
    resolveNodeId
} = require("node-opcua");
const { connectWithSession, closeQuietly, useServer, withTimeout, transact } = require("./lib/client");
const nodes = require("./lib/nodes");

const ALL_FIELDS = 0x3f;

let client;
let session;
useServer({
    setup: async () => {
        ({ client, session } = await connectWithSession());
    },
    teardown: () => closeQuietly(client, session)
});

function description(nodeId, fields = {}) {
    return {
        nodeId,
        browseDirection: BrowseDirection.Forward,
        referenceTypeId: null,
        includeSubtypes: true,
        nodeClassMask: 0,
        resultMask: ALL_FIELDS,
        ...fields
    };
}

async function browse(descriptions, requestedMaxReferencesPerNode = 0) {
    const { response, fault } = await transact(session, new BrowseRequest({
        requestedMaxReferencesPerNode,
        nodesToBrowse: descriptions
    }));
    assert.equal(fault, undefined, `Browse refused: ${fault}`);
    assert.equal(response.results.length, descriptions.length);
    return response.results;
}

async function browseNext(continuationPoints, releaseContinuationPoints = false) {
    return transact(session, new BrowseNextRequest({ continuationPoints, releaseContinuationPoints }));
}

function key(reference) {
    return `${reference.referenceTypeId.toString()}|${reference.isForward}|${reference.nodeId.toString()}`;
}

function names(references) {
    return references.map((r) => r.browseName.toString());
}

describe("Browse", () => {
    it("lists the Objects folder's children with full descriptions", async () => {
        const [result] = await browse([description(nodes.ObjectsFolder)]);
        assert.equal(result.statusCode, StatusCodes.Good);
        assert.ok(!result.continuationPoint || result.continuationPoint.length === 0);
        const byName = new Map(result.references.map((r) => [r.browseName.toString(), r]));
        const server = byName.get("Server");
        assert.ok(server, `no Server in ${names(result.references)}`);
        assert.equal(server.nodeId.toString(), resolveNodeId(nodes.Server).toString());
        assert.equal(server.referenceTypeId.toString(), resolveNodeId(nodes.Organizes).toString());
        assert.equal(server.isForward, true);
        assert.equal(server.nodeClass, NodeClass.Object);
        assert.equal(server.typeDefinition.toString(), resolveNodeId(nodes.ServerType).toString());
        assert.equal(server.displayName.text, "Server");

        const folder = byName.get("1:MyFolder");
        assert.ok(folder, `no MyFolder in ${names(result.references)}`);
        assert.equal(folder.nodeId.toString(), resolveNodeId(nodes.MyFolder).toString());
        assert.equal(folder.typeDefinition.toString(), resolveNodeId(nodes.FolderType).toString());
        // Forward only: the inverse Organizes from Root is not among them.
        assert.ok(result.references.every((r) => r.isForward));
    });

    it("lists the Server object's components, properties and type", async () => {
        const [result] = await browse([description(nodes.Server)]);
        assert.equal(result.statusCode, StatusCodes.Good);
        const found = new Map(result.references.map((r) => [r.nodeId.toString(), r]));
        const expect = [
            [nodes.ServerArray, nodes.HasProperty, NodeClass.Variable],
            [nodes.NamespaceArray, nodes.HasProperty, NodeClass.Variable],
            [nodes.ServerStatus, nodes.HasComponent, NodeClass.Variable],
            [nodes.ServerType, nodes.HasTypeDefinition, NodeClass.ObjectType]
        ];
        for (const [id, type, nodeClass] of expect) {
            const reference = found.get(resolveNodeId(id).toString());
            assert.ok(reference, `Server has no reference to ${id}`);
            assert.equal(reference.referenceTypeId.toString(), resolveNodeId(type).toString(), id);
            assert.equal(reference.nodeClass, nodeClass, id);
        }
    });

    it("filters by reference type, direction, node class and result mask", async () => {
        const [components, inverse, variables, bare, both] = await browse([
            description(nodes.Server, { referenceTypeId: nodes.HasComponent, includeSubtypes: false }),
            description(nodes.Server, { browseDirection: BrowseDirection.Inverse }),
            description(nodes.MyFolder, { nodeClassMask: NodeClass.Variable }),
            description(nodes.MyFolder, { resultMask: 0 }),
            description(nodes.MyFolder, { browseDirection: BrowseDirection.Both, referenceTypeId: nodes.HierarchicalReferences })
        ]);
        assert.ok(components.references.length > 0);
        assert.ok(components.references.every((r) => r.referenceTypeId.toString() === resolveNodeId(nodes.HasComponent).toString()));
        assert.ok(components.references.some((r) => r.browseName.name === "ServerStatus"));

        assert.deepEqual(inverse.references.map((r) => [r.nodeId.toString(), r.isForward]),
            [[resolveNodeId(nodes.ObjectsFolder).toString(), false]]);

        assert.deepEqual(names(variables.references).sort(),
            ["1:MyAsynchronousVariable", "1:MyStoredVariable", "1:MySynchronousVariable"]);
        assert.ok(variables.references.every((r) => r.nodeClass === NodeClass.Variable));

        // Without a result mask only the target ids come back.
        assert.ok(bare.references.length >= 4);
        for (const r of bare.references) {
            assert.ok(r.nodeId && !r.nodeId.isEmpty());
            assert.ok(!r.browseName.name, "BrowseName without its mask bit");
            assert.ok(!r.displayName.text, "DisplayName without its mask bit");
        }

        // Both directions, hierarchical only: the parent, three variables and the method, no type.
        assert.equal(both.references.filter((r) => !r.isForward).length, 1);
        assert.equal(both.references.length, 5);
    });

    it("reports unknown nodes, invalid reference types and invalid directions per entry", async () => {
        const cases = [
            [description("ns=1;s=NoSuchNode"), StatusCodes.BadNodeIdUnknown],
            [description(nodes.MyFolder), StatusCodes.Good],
            [description(nodes.MyFolder, { referenceTypeId: nodes.MyStoredVariable }), StatusCodes.BadReferenceTypeIdInvalid],
            // Checked up front: whether or not the node has references of the type asked for.
            [description(nodes.MyStoredVariable, { referenceTypeId: nodes.UInt32DataType }), StatusCodes.BadReferenceTypeIdInvalid],
            [description(nodes.MyFolder, { browseDirection: 3 }), StatusCodes.BadBrowseDirectionInvalid],
            [description(nodes.MyStoredVariable, { browseDirection: 3, referenceTypeId: nodes.Organizes, includeSubtypes: false }),
                StatusCodes.BadBrowseDirectionInvalid],
            [description(nodes.MyStoredVariable), StatusCodes.BadBrowseDirectionInvalid],
            [description(nodes.Server), StatusCodes.Good]
        ];
        const request = new BrowseRequest({ requestedMaxReferencesPerNode: 0, nodesToBrowse: cases.map(([d]) => d) });
        // A value the client's own enumeration has no name for, set after it checked the others.
        request.nodesToBrowse[6].browseDirection = 7;
        const { response, fault } = await transact(session, request);
        assert.equal(fault, undefined);
        const results = response.results;
        assert.deepEqual(results.map((r) => r.statusCode.name), cases.map(([, code]) => code.name));
        results.forEach((r, i) => assert.equal(r.references.length > 0, cases[i][1] === StatusCodes.Good, `entry ${i}`));
    });

    it("refuses more nodes than the server's limit in one request, without enforcement configured", async () => {
        const refused = await transact(session, new BrowseRequest({
            nodesToBrowse: Array.from({ length: 101 }, () => description(nodes.MyFolder))
        }));
        assert.equal(refused.fault, StatusCodes.BadTooManyOperations);
        assert.equal(refused.response.results.length, 0);
        assert.equal((await browse(Array.from({ length: 100 }, () => description(nodes.MyFolder)))).length, 100);
    });

    it("refuses an empty request", async () => {
        const { fault } = await transact(session, new BrowseRequest({ nodesToBrowse: [] }));
        assert.equal(fault, StatusCodes.BadNothingToDo);
    });
});

describe("BrowseNext", () => {
    it("hands out the rest of a node's references in pages, none twice and none missing", async () => {
        const [full] = await browse([description(nodes.Server, { browseDirection: BrowseDirection.Both })]);
        assert.ok(full.references.length > 6, "the Server object should have more references than one page");

        const pageSize = 3;
        const [first] = await browse([description(nodes.Server, { browseDirection: BrowseDirection.Both })], pageSize);
        assert.equal(first.statusCode, StatusCodes.Good);
        assert.equal(first.references.length, pageSize);
        const collected = [...first.references];
        let point = first.continuationPoint;
        let pages = 1;
        while (point && point.length > 0) {
            assert.ok(pages < 20, "BrowseNext does not come to an end");
            const { response, fault } = await browseNext([point]);
            assert.equal(fault, undefined, `BrowseNext refused: ${fault}`);
            const [page] = response.results;
            assert.equal(page.statusCode, StatusCodes.Good);
            assert.ok(page.references.length > 0 && page.references.length <= pageSize);
            collected.push(...page.references);
            point = page.continuationPoint;
            pages++;
        }
        assert.equal(pages, Math.ceil(full.references.length / pageSize));
        assert.deepEqual(collected.map(key), full.references.map(key));
    });

    it("gives no continuation point when the references fit exactly", async () => {
        const [full] = await browse([description(nodes.MyFolder)]);
        const [exact] = await browse([description(nodes.MyFolder)], full.references.length);
        assert.equal(exact.references.length, full.references.length);
        assert.ok(!exact.continuationPoint || exact.continuationPoint.length === 0);
    });

    it("accepts a continuation point once, and not after its release", async () => {
        const [first] = await browse([description(nodes.Server)], 2);
        const point = first.continuationPoint;
        assert.ok(point && point.length > 0);
        const used = await browseNext([point]);
        assert.equal(used.response.results[0].statusCode, StatusCodes.Good);
        const again = await browseNext([point]);
        assert.equal(again.response.results[0].statusCode, StatusCodes.BadContinuationPointInvalid);

        const [other] = await browse([description(nodes.Server)], 2);
        const released = await browseNext([other.continuationPoint], true);
        assert.equal(released.response.results[0].statusCode, StatusCodes.Good);
        assert.equal(released.response.results[0].references.length, 0);
        const afterRelease = await browseNext([other.continuationPoint]);
        assert.equal(afterRelease.response.results[0].statusCode, StatusCodes.BadContinuationPointInvalid);
    });

    it("refuses points this session never handed out", async () => {
        const [first] = await browse([description(nodes.Server)], 2);
        const forged = Buffer.from(first.continuationPoint);
        forged[forged.length - 1] ^= 0x01;
        const { response, fault } = await browseNext([forged]);
        assert.equal(fault, undefined);
        assert.equal(response.results[0].statusCode, StatusCodes.BadContinuationPointInvalid);
        // Bytes that are no point at all are that point's refusal; the point beside them is served.
        const [held] = await browse([description(nodes.Server)], 2);
        for (const release of [false, true]) {
            const mixed = await browseNext([Buffer.from("not a continuation point"), held.continuationPoint], release);
            assert.equal(mixed.fault, undefined);
            assert.deepEqual(mixed.response.results.map((r) => r.statusCode.name), ["BadContinuationPointInvalid", "Good"]);
            assert.equal(mixed.response.results[1].references.length > 0, !release);
            if (!release) held.continuationPoint = mixed.response.results[1].continuationPoint;
        }
        const empty = await browseNext([]);
        assert.equal(empty.fault, StatusCodes.BadNothingToDo);
    });

    it("keeps continuation points per session", async () => {
        const [first] = await browse([description(nodes.Server)], 2);
        const other = await connectWithSession();
        try {
            const { response } = await transact(other.session,
                new BrowseNextRequest({ continuationPoints: [first.continuationPoint], releaseContinuationPoints: false }));
            assert.equal(response.results[0].statusCode, StatusCodes.BadContinuationPointInvalid);
        } finally {
            await closeQuietly(other.client, other.session);
        }
        const mine = await browseNext([first.continuationPoint]);
        assert.equal(mine.response.results[0].statusCode, StatusCodes.Good);
    });
});

describe("TranslateBrowsePathsToNodeIds", () => {
    it("resolves paths through standard and example nodes", async () => {
        const paths = [
            makeBrowsePath("i=85", "/Server/ServerStatus/State"),
            makeBrowsePath("i=85", "/Server.ServerStatus.BuildInfo.ProductName"),
            makeBrowsePath("i=84", "/Objects/1:MyFolder/1:MyStoredVariable"),
            makeBrowsePath(nodes.MyFolder, ".1:Method_AddTwoNumbers.InputArguments")
        ];
        const results = await withTimeout(session.translateBrowsePath(paths), "TranslateBrowsePaths");
        const expected = [nodes.ServerStatus_State, nodes.BuildInfo_ProductName, nodes.MyStoredVariable,
            "ns=1;s=Objects/MyFolder/MyMethod/InputArguments"];
        results.forEach((result, i) => {
            assert.equal(result.statusCode, StatusCodes.Good, `path ${i}`);
            assert.equal(result.targets.length, 1, `path ${i}`);
            assert.equal(result.targets[0].targetId.toString(), resolveNodeId(expected[i]).toString());
            assert.equal(result.targets[0].remainingPathIndex, 0xffffffff);
        });
    });

    it("tells what is wrong with a path that does not resolve", async () => {
        const paths = [
            makeBrowsePath("i=85", "/Server/NoSuchChild"),
            makeBrowsePath("ns=1;s=NoSuchStart", "/Server"),
            makeBrowsePath("i=85", "/1:MyStoredVariable"),
            { startingNode: "i=85", relativePath: { elements: [] } }
        ];
        const results = await withTimeout(session.translateBrowsePath(paths), "TranslateBrowsePaths");
        assert.deepEqual(results.map((r) => r.statusCode.name),
            ["BadNoMatch", "BadNodeIdUnknown", "BadNoMatch", "BadNothingToDo"]);
        assert.ok(results.every((r) => r.targets.length === 0));
    });

    it("refuses an empty request", async () => {
        const { fault } = await transact(session, new TranslateBrowsePathsToNodeIdsRequest({ browsePaths: [] }));
        assert.equal(fault, StatusCodes.BadNothingToDo);
    });
});

describe("RegisterNodes and UnregisterNodes", () => {
    it("registers nodes that then read like the originals, and unregisters them", async () => {
        const ids = [nodes.MyStoredVariable, nodes.ServerStatus_State, nodes.MyStoredVariable];
        const registered = await withTimeout(session.registerNodes(ids), "RegisterNodes");
        assert.equal(registered.length, ids.length);
        const direct = await withTimeout(session.read(ids.map((nodeId) => ({ nodeId, attributeId: AttributeIds.Value }))), "Read");
        const viaAlias = await withTimeout(session.read(registered.map((nodeId) => ({ nodeId, attributeId: AttributeIds.Value }))), "Read");
        viaAlias.forEach((value, i) => {
            assert.equal(value.statusCode, StatusCodes.Good);
            assert.deepEqual(value.value.value, direct[i].value.value);
        });
        await withTimeout(session.unregisterNodes(registered), "UnregisterNodes");
    });

    it("refuses empty requests", async () => {
        const register = await transact(session, new RegisterNodesRequest({ nodesToRegister: [] }));
        assert.equal(register.fault, StatusCodes.BadNothingToDo);
        const unregister = await transact(session, new UnregisterNodesRequest({ nodesToUnregister: [] }));
        assert.equal(unregister.fault, StatusCodes.BadNothingToDo);
    });
});
