"use strict";
// Service responses and faults as a server puts them into a MSG/OPN chunk: encoding id,
// then the response with its ResponseHeader. Arrays are written empty (length 0), never
// null, and strings are null or non-empty, so that these are also the bytes a conforming
// server of ours writes for the same values.

const { Variant, DataType, VariantArrayType } = require("node-opcua-variant");
const { DataValue } = require("node-opcua-data-value");
const { DiagnosticInfo, LocalizedText, QualifiedName } = require("node-opcua-data-model");
const { StatusCodes } = require("node-opcua-status-code");
const t = require("node-opcua-types");
const v = require("./values");
const { addMessage, responseHeader } = require("./message_helper");
const { dataChangeNotification } = require("./extobj_fixtures");

const MODE_NONE = 1;
const MODE_SIGN_ENCRYPT = 3;

function serverDescription() {
    return new t.ApplicationDescription({
        applicationUri: v.SERVER_URI,
        productUri: "urn:travo:product",
        applicationName: new LocalizedText({ locale: "en", text: "travo interop server" }),
        applicationType: 0,
        gatewayServerUri: null,
        discoveryProfileUri: null,
        discoveryUrls: [v.ENDPOINT_URL]
    });
}

function tokenPolicies(securityPolicyUri) {
    return [
        new t.UserTokenPolicy({ policyId: "anonymous", tokenType: 0, issuedTokenType: null, issuerEndpointUrl: null, securityPolicyUri: null }),
        new t.UserTokenPolicy({ policyId: "username_basic256sha256", tokenType: 1, issuedTokenType: null, issuerEndpointUrl: null, securityPolicyUri }),
        new t.UserTokenPolicy({ policyId: "certificate", tokenType: 2, issuedTokenType: null, issuerEndpointUrl: null, securityPolicyUri })
    ];
}

function endpoints() {
    return [
        new t.EndpointDescription({
            endpointUrl: v.ENDPOINT_URL,
            server: serverDescription(),
            serverCertificate: v.CERT_SERVER,
            securityMode: MODE_NONE,
            securityPolicyUri: v.POLICY_NONE,
            userIdentityTokens: tokenPolicies(v.POLICY_B256SHA256),
            transportProfileUri: v.PROFILE_BINARY,
            securityLevel: 0
        }),
        new t.EndpointDescription({
            endpointUrl: v.ENDPOINT_URL,
            server: serverDescription(),
            serverCertificate: v.CERT_SERVER,
            securityMode: MODE_SIGN_ENCRYPT,
            securityPolicyUri: v.POLICY_B256SHA256,
            userIdentityTokens: tokenPolicies(null),
            transportProfileUri: v.PROFILE_BINARY,
            securityLevel: 3
        })
    ];
}

function noSignature() {
    return new t.SignatureData({ algorithm: null, signature: null });
}

function reference(referenceTypeId, nodeId, browseName, displayName, nodeClass, typeDefinition) {
    return new t.ReferenceDescription({
        referenceTypeId: v.numeric(0, referenceTypeId),
        isForward: true,
        nodeId: v.expanded(nodeId),
        browseName: new QualifiedName(browseName),
        displayName: new LocalizedText(displayName),
        nodeClass,
        typeDefinition: v.expanded(typeDefinition)
    });
}

function notificationMessage(sequenceNumber, data) {
    return new t.NotificationMessage({ sequenceNumber, publishTime: v.T_RESPONSE, notificationData: data });
}

function sessionResponses() {
    return [
        ["servicefault", new t.ServiceFault({ responseHeader: responseHeader(10, { serviceResult: StatusCodes.BadSessionIdInvalid }) }), "ServiceFault BadSessionIdInvalid"],
        [
            "servicefault_diagnostics",
            new t.ServiceFault({
                responseHeader: responseHeader(11, {
                    serviceResult: StatusCodes.BadTooManyOperations,
                    serviceDiagnostics: new DiagnosticInfo({ symbolicId: 0, localizedText: 1, additionalInfo: "limit is 100 operations" }),
                    stringTable: ["BadTooManyOperations", "too many operations in one request"]
                })
            }),
            "ServiceFault with service diagnostics and a string table"
        ],
        [
            "opensecurechannel",
            new t.OpenSecureChannelResponse({
                responseHeader: responseHeader(1),
                serverProtocolVersion: 0,
                securityToken: new t.ChannelSecurityToken({ channelId: 5, tokenId: 1, createdAt: v.T_RESPONSE, revisedLifetime: 3600000 }),
                serverNonce: null
            }),
            "OpenSecureChannelResponse channel 5, token 1, null nonce"
        ],
        [
            "opensecurechannel_nonce",
            new t.OpenSecureChannelResponse({
                responseHeader: responseHeader(57),
                serverProtocolVersion: 0,
                securityToken: new t.ChannelSecurityToken({ channelId: 5, tokenId: 2, createdAt: v.T_RESPONSE, revisedLifetime: 600000 }),
                serverNonce: v.NONCE_32_B
            }),
            "OpenSecureChannelResponse after a renew, 32-byte server nonce"
        ],
        [
            "createsession",
            new t.CreateSessionResponse({
                responseHeader: responseHeader(2),
                sessionId: v.numeric(1, 1001),
                authenticationToken: v.TOKEN_OPAQUE,
                revisedSessionTimeout: 1200000,
                serverNonce: v.NONCE_32_B,
                serverCertificate: v.CERT_SERVER,
                serverEndpoints: endpoints(),
                serverSoftwareCertificates: [],
                serverSignature: new t.SignatureData({ algorithm: "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", signature: Buffer.from("E7".repeat(32), "hex") }),
                maxRequestMessageSize: 0
            }),
            "CreateSessionResponse with two endpoints and a server signature"
        ],
        [
            "activatesession",
            new t.ActivateSessionResponse({ responseHeader: responseHeader(3), serverNonce: v.NONCE_32, results: [], diagnosticInfos: [] }),
            "ActivateSessionResponse with a new nonce"
        ],
        ["closesession", new t.CloseSessionResponse({ responseHeader: responseHeader(98) }), "CloseSessionResponse (header only)"],
        ["cancel", new t.CancelResponse({ responseHeader: responseHeader(97), cancelCount: 1 }), "CancelResponse cancelCount 1"],
        ["findservers", new t.FindServersResponse({ responseHeader: responseHeader(6), servers: [serverDescription()] }), "FindServersResponse with one server"],
        ["getendpoints", new t.GetEndpointsResponse({ responseHeader: responseHeader(7), endpoints: endpoints() }), "GetEndpointsResponse with None and Basic256Sha256 endpoints"]
    ];
}

function attributeResponses() {
    return [
        [
            "read",
            new t.ReadResponse({
                responseHeader: responseHeader(10),
                results: [
                    new DataValue({ value: new Variant({ dataType: DataType.Double, value: 21.5 }), sourceTimestamp: v.T_SOURCE, serverTimestamp: v.T_SERVER }),
                    new DataValue({ value: new Variant({ dataType: DataType.Int32, arrayType: VariantArrayType.Array, value: new Int32Array([2, 3, 4]) }), sourceTimestamp: v.T_SOURCE, serverTimestamp: v.T_SERVER }),
                    new DataValue({ value: new Variant({ dataType: DataType.LocalizedText, value: new LocalizedText({ locale: "en", text: "Server" }) }) }),
                    new DataValue({ statusCode: StatusCodes.BadNodeIdUnknown })
                ],
                diagnosticInfos: []
            }),
            "ReadResponse with four results, one bad"
        ],
        [
            "read_diagnostics",
            new t.ReadResponse({
                responseHeader: responseHeader(11, { stringTable: ["BadAttributeIdInvalid"] }),
                results: [new DataValue({ statusCode: StatusCodes.BadAttributeIdInvalid })],
                diagnosticInfos: [new DiagnosticInfo({ symbolicId: 0, innerStatusCode: StatusCodes.BadNotSupported })]
            }),
            "ReadResponse with an operation-level DiagnosticInfo and a string table"
        ],
        [
            "write",
            new t.WriteResponse({ responseHeader: responseHeader(12), results: [StatusCodes.Good, StatusCodes.BadTypeMismatch, StatusCodes.BadNotWritable], diagnosticInfos: [] }),
            "WriteResponse with three results"
        ]
    ];
}

function viewResponses() {
    const references = [
        reference(35, v.numeric(0, 2253), { namespaceIndex: 0, name: "Server" }, { locale: "en", text: "Server" }, 1, v.numeric(0, 2004)),
        reference(35, v.str(2, "Demo"), { namespaceIndex: 2, name: "Demo" }, { text: "Demo" }, 1, v.numeric(0, 61)),
        reference(47, v.numeric(2, 5001), { namespaceIndex: 2, name: "Temperature" }, { locale: "de", text: "Temperatur" }, 2, v.numeric(0, 63))
    ];
    return [
        [
            "browse",
            new t.BrowseResponse({
                responseHeader: responseHeader(20),
                results: [
                    new t.BrowseResult({ statusCode: StatusCodes.Good, continuationPoint: Buffer.from("0100000002000000", "hex"), references }),
                    new t.BrowseResult({ statusCode: StatusCodes.BadNodeIdUnknown, continuationPoint: null, references: [] })
                ],
                diagnosticInfos: []
            }),
            "BrowseResponse: three references with a continuation point, one bad result"
        ],
        [
            "browsenext",
            new t.BrowseNextResponse({
                responseHeader: responseHeader(21),
                results: [new t.BrowseResult({ statusCode: StatusCodes.Good, continuationPoint: null, references: references.slice(2) })],
                diagnosticInfos: []
            }),
            "BrowseNextResponse with the last reference"
        ],
        [
            "translatebrowsepaths",
            new t.TranslateBrowsePathsToNodeIdsResponse({
                responseHeader: responseHeader(23),
                results: [
                    new t.BrowsePathResult({ statusCode: StatusCodes.Good, targets: [new t.BrowsePathTarget({ targetId: v.expanded(v.numeric(0, 2253)), remainingPathIndex: 0xffffffff })] }),
                    new t.BrowsePathResult({ statusCode: StatusCodes.BadNoMatch, targets: [] })
                ],
                diagnosticInfos: []
            }),
            "TranslateBrowsePathsToNodeIdsResponse: one match, one BadNoMatch"
        ],
        [
            "registernodes",
            new t.RegisterNodesResponse({ responseHeader: responseHeader(24), registeredNodeIds: [v.numeric(1, 900001), v.numeric(1, 900002), v.numeric(0, 2258)] }),
            "RegisterNodesResponse with three ids"
        ],
        ["unregisternodes", new t.UnregisterNodesResponse({ responseHeader: responseHeader(25) }), "UnregisterNodesResponse (header only)"],
        [
            "call",
            new t.CallResponse({
                responseHeader: responseHeader(26),
                results: [
                    new t.CallMethodResult({
                        statusCode: StatusCodes.Good,
                        inputArgumentResults: [StatusCodes.Good, StatusCodes.Good],
                        inputArgumentDiagnosticInfos: [],
                        outputArguments: [new Variant({ dataType: DataType.Boolean, value: true }), new Variant({ dataType: DataType.UInt32, arrayType: VariantArrayType.Array, value: new Uint32Array([101, 102]) })]
                    }),
                    new t.CallMethodResult({ statusCode: StatusCodes.BadMethodInvalid, inputArgumentResults: [], inputArgumentDiagnosticInfos: [], outputArguments: [] }),
                    new t.CallMethodResult({
                        statusCode: StatusCodes.BadInvalidArgument,
                        inputArgumentResults: [StatusCodes.BadTypeMismatch],
                        inputArgumentDiagnosticInfos: [new DiagnosticInfo({ additionalInfo: "expected Double" })],
                        outputArguments: []
                    })
                ],
                diagnosticInfos: []
            }),
            "CallResponse: success with two outputs, BadMethodInvalid, BadInvalidArgument with argument diagnostics"
        ]
    ];
}

function subscriptionResponses() {
    const goodPair = [StatusCodes.Good, StatusCodes.BadSubscriptionIdInvalid];
    const statusResponse = (Cls, handle, results) => new Cls({ responseHeader: responseHeader(handle), results, diagnosticInfos: [] });
    return [
        [
            "createsubscription",
            new t.CreateSubscriptionResponse({ responseHeader: responseHeader(30), subscriptionId: 17, revisedPublishingInterval: 500, revisedLifetimeCount: 2400, revisedMaxKeepAliveCount: 10 }),
            "CreateSubscriptionResponse id 17"
        ],
        [
            "modifysubscription",
            new t.ModifySubscriptionResponse({ responseHeader: responseHeader(31), revisedPublishingInterval: 1000.25, revisedLifetimeCount: 60, revisedMaxKeepAliveCount: 20 }),
            "ModifySubscriptionResponse"
        ],
        ["setpublishingmode", statusResponse(t.SetPublishingModeResponse, 32, goodPair), "SetPublishingModeResponse with two results"],
        [
            "publish_datachange",
            new t.PublishResponse({
                responseHeader: responseHeader(33),
                subscriptionId: 17,
                availableSequenceNumbers: [4, 5],
                moreNotifications: false,
                notificationMessage: notificationMessage(5, [dataChangeNotification()]),
                results: [StatusCodes.Good, StatusCodes.Good, StatusCodes.BadSequenceNumberUnknown],
                diagnosticInfos: []
            }),
            "PublishResponse with a DataChangeNotification of three items and three acknowledgement results"
        ],
        [
            "publish_keepalive",
            new t.PublishResponse({
                responseHeader: responseHeader(34),
                subscriptionId: 17,
                availableSequenceNumbers: [],
                moreNotifications: false,
                notificationMessage: notificationMessage(6, []),
                results: [],
                diagnosticInfos: []
            }),
            "PublishResponse keep-alive: no notification data"
        ],
        [
            "publish_statuschange",
            new t.PublishResponse({
                responseHeader: responseHeader(35),
                subscriptionId: 18,
                availableSequenceNumbers: [1],
                moreNotifications: true,
                notificationMessage: notificationMessage(2, [new t.StatusChangeNotification({ status: StatusCodes.BadTimeout, diagnosticInfo: new DiagnosticInfo({}) })]),
                results: [],
                diagnosticInfos: []
            }),
            "PublishResponse with a StatusChangeNotification, more notifications pending"
        ],
        [
            "republish",
            new t.RepublishResponse({ responseHeader: responseHeader(36), notificationMessage: notificationMessage(3, [dataChangeNotification()]) }),
            "RepublishResponse of sequence number 3"
        ],
        ["deletesubscriptions", statusResponse(t.DeleteSubscriptionsResponse, 37, goodPair), "DeleteSubscriptionsResponse with two results"],
        [
            "createmonitoreditems",
            new t.CreateMonitoredItemsResponse({
                responseHeader: responseHeader(38),
                results: [
                    new t.MonitoredItemCreateResult({ statusCode: StatusCodes.Good, monitoredItemId: 101, revisedSamplingInterval: 250, revisedQueueSize: 1, filterResult: null }),
                    new t.MonitoredItemCreateResult({ statusCode: StatusCodes.Good, monitoredItemId: 102, revisedSamplingInterval: 500, revisedQueueSize: 10, filterResult: null }),
                    new t.MonitoredItemCreateResult({ statusCode: StatusCodes.BadNodeIdUnknown, monitoredItemId: 0, revisedSamplingInterval: 0, revisedQueueSize: 0, filterResult: null })
                ],
                diagnosticInfos: []
            }),
            "CreateMonitoredItemsResponse: two created, one BadNodeIdUnknown"
        ],
        [
            "modifymonitoreditems",
            new t.ModifyMonitoredItemsResponse({
                responseHeader: responseHeader(39),
                results: [
                    new t.MonitoredItemModifyResult({ statusCode: StatusCodes.Good, revisedSamplingInterval: 1000, revisedQueueSize: 5, filterResult: null }),
                    new t.MonitoredItemModifyResult({ statusCode: StatusCodes.BadMonitoredItemIdInvalid, revisedSamplingInterval: 0, revisedQueueSize: 0, filterResult: null })
                ],
                diagnosticInfos: []
            }),
            "ModifyMonitoredItemsResponse with two results"
        ],
        ["setmonitoringmode", statusResponse(t.SetMonitoringModeResponse, 40, [StatusCodes.Good, StatusCodes.BadMonitoredItemIdInvalid]), "SetMonitoringModeResponse"],
        [
            "settriggering",
            new t.SetTriggeringResponse({
                responseHeader: responseHeader(41),
                addResults: [StatusCodes.Good, StatusCodes.BadMonitoredItemIdInvalid],
                addDiagnosticInfos: [],
                removeResults: [StatusCodes.Good],
                removeDiagnosticInfos: []
            }),
            "SetTriggeringResponse with add and remove results"
        ],
        ["deletemonitoreditems", statusResponse(t.DeleteMonitoredItemsResponse, 42, [StatusCodes.Good, StatusCodes.Good, StatusCodes.BadMonitoredItemIdInvalid]), "DeleteMonitoredItemsResponse"]
    ];
}

function build(fx) {
    const all = [...sessionResponses(), ...attributeResponses(), ...viewResponses(), ...subscriptionResponses()];
    for (const [name, msg, description] of all) {
        addMessage(fx, "response", name, msg, description);
    }
}

module.exports = { build };
