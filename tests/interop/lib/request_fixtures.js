"use strict";
// Service requests as a client puts them into a MSG/OPN chunk: encoding id, then the
// request with its RequestHeader.

const { Variant, DataType, VariantArrayType } = require("node-opcua-variant");
const { DataValue } = require("node-opcua-data-value");
const { LocalizedText, QualifiedName } = require("node-opcua-data-model");
const t = require("node-opcua-types");
const v = require("./values");
const { addMessage, requestHeader } = require("./message_helper");

const ATTR_BROWSE_NAME = 3;
const ATTR_DISPLAY_NAME = 4;
const ATTR_VALUE = 13;
const TS_SOURCE = 0;
const TS_BOTH = 2;
const MODE_SAMPLING = 1;
const MODE_REPORTING = 2;

function clientDescription() {
    return new t.ApplicationDescription({
        applicationUri: v.CLIENT_URI,
        productUri: "urn:travo:interop:client:product",
        applicationName: new LocalizedText({ locale: "en", text: "travo interop client" }),
        applicationType: 1,
        gatewayServerUri: null,
        discoveryProfileUri: null,
        discoveryUrls: []
    });
}

function qn(ns, name) {
    return new QualifiedName({ namespaceIndex: ns, name });
}

function monitoringParameters(clientHandle, samplingInterval, filter, queueSize, discardOldest) {
    return new t.MonitoringParameters({ clientHandle, samplingInterval, filter, queueSize, discardOldest });
}

function secureChannelAndSession() {
    return [
        [
            "opensecurechannel_issue_none",
            new t.OpenSecureChannelRequest({
                requestHeader: requestHeader(1, null, { timeoutHint: 0 }),
                clientProtocolVersion: 0,
                requestType: 0,
                securityMode: 1,
                clientNonce: null,
                requestedLifetime: 3600000
            }),
            "OpenSecureChannel Issue, security mode None, null nonce, lifetime 1 h"
        ],
        [
            "opensecurechannel_renew_sign_encrypt",
            new t.OpenSecureChannelRequest({
                requestHeader: requestHeader(57, null, { timeoutHint: 0 }),
                clientProtocolVersion: 0,
                requestType: 1,
                securityMode: 3,
                clientNonce: v.NONCE_32,
                requestedLifetime: 600000
            }),
            "OpenSecureChannel Renew, SignAndEncrypt, 32-byte nonce"
        ],
        ["closesecurechannel", new t.CloseSecureChannelRequest({ requestHeader: requestHeader(99, v.TOKEN_OPAQUE) }), "CloseSecureChannel (header only)"],
        [
            "createsession",
            new t.CreateSessionRequest({
                requestHeader: requestHeader(2, null),
                clientDescription: clientDescription(),
                serverUri: v.SERVER_URI,
                endpointUrl: v.ENDPOINT_URL,
                sessionName: "travo interop session 1",
                clientNonce: v.NONCE_32,
                clientCertificate: v.CERT_CLIENT,
                requestedSessionTimeout: 1200000,
                maxResponseMessageSize: 0
            }),
            "CreateSession with client description, nonce and certificate"
        ],
        [
            "activatesession_anonymous",
            new t.ActivateSessionRequest({
                requestHeader: requestHeader(3, v.TOKEN_OPAQUE),
                clientSignature: new t.SignatureData({ algorithm: null, signature: null }),
                clientSoftwareCertificates: [],
                localeIds: ["en-US", "de"],
                userIdentityToken: new t.AnonymousIdentityToken({ policyId: "anonymous" }),
                userTokenSignature: new t.SignatureData({ algorithm: null, signature: null })
            }),
            "ActivateSession with an AnonymousIdentityToken and two locale ids"
        ],
        [
            "activatesession_username",
            new t.ActivateSessionRequest({
                requestHeader: requestHeader(4, v.TOKEN_OPAQUE, { returnDiagnostics: 0x3ff }),
                clientSignature: new t.SignatureData({
                    algorithm: "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                    signature: Buffer.from("5A".repeat(32), "hex")
                }),
                clientSoftwareCertificates: [],
                localeIds: ["en"],
                userIdentityToken: new t.UserNameIdentityToken({
                    policyId: "username_basic256sha256",
                    userName: "operator",
                    password: Buffer.from("00000010" + "C3".repeat(16), "hex"),
                    encryptionAlgorithm: "http://www.w3.org/2001/04/xmlenc#rsa-oaep"
                }),
                userTokenSignature: new t.SignatureData({ algorithm: null, signature: null })
            }),
            "ActivateSession with a UserNameIdentityToken, client signature, all diagnostics requested"
        ],
        [
            "activatesession_x509",
            new t.ActivateSessionRequest({
                requestHeader: requestHeader(5, v.TOKEN_GUID),
                clientSignature: new t.SignatureData({ algorithm: null, signature: null }),
                clientSoftwareCertificates: [],
                localeIds: [],
                userIdentityToken: new t.X509IdentityToken({ policyId: "certificate", certificateData: v.CERT_CLIENT }),
                userTokenSignature: new t.SignatureData({
                    algorithm: "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                    signature: Buffer.from("A5".repeat(24), "hex")
                })
            }),
            "ActivateSession with an X509IdentityToken and token signature, guid session token"
        ],
        ["closesession", new t.CloseSessionRequest({ requestHeader: requestHeader(98, v.TOKEN_OPAQUE), deleteSubscriptions: true }), "CloseSession deleting subscriptions"],
        ["cancel", new t.CancelRequest({ requestHeader: requestHeader(97, v.TOKEN_OPAQUE), requestHandle: 42 }), "Cancel request handle 42"],
        [
            "findservers",
            new t.FindServersRequest({ requestHeader: requestHeader(6, null), endpointUrl: v.ENDPOINT_URL, localeIds: [], serverUris: [v.SERVER_URI] }),
            "FindServers filtered by one server URI"
        ],
        [
            "getendpoints",
            new t.GetEndpointsRequest({ requestHeader: requestHeader(7, null), endpointUrl: v.ENDPOINT_URL, localeIds: ["en"], profileUris: [v.PROFILE_BINARY] }),
            "GetEndpoints for the UA TCP binary profile"
        ]
    ];
}

function attributeServices() {
    return [
        [
            "read",
            new t.ReadRequest({
                requestHeader: requestHeader(10, v.TOKEN_OPAQUE, { timeoutHint: 5000 }),
                maxAge: 0,
                timestampsToReturn: TS_BOTH,
                nodesToRead: [
                    new t.ReadValueId({ nodeId: v.str(2, "Demo.Static.Scalar.Double"), attributeId: ATTR_VALUE, indexRange: null, dataEncoding: qn(0, null) }),
                    new t.ReadValueId({ nodeId: v.numeric(2, 5001), attributeId: ATTR_VALUE, indexRange: "1:3", dataEncoding: qn(0, "Default Binary") }),
                    new t.ReadValueId({ nodeId: v.numeric(0, 2253), attributeId: ATTR_DISPLAY_NAME, indexRange: null, dataEncoding: qn(0, null) }),
                    new t.ReadValueId({ nodeId: v.guid(1, v.GUID_A), attributeId: ATTR_BROWSE_NAME, indexRange: null, dataEncoding: qn(0, null) })
                ]
            }),
            "Read of four nodes, timestamps Both, an index range and a data encoding"
        ],
        [
            "read_maxage",
            new t.ReadRequest({
                requestHeader: requestHeader(11, v.TOKEN_NUMERIC),
                maxAge: 2500.5,
                timestampsToReturn: TS_SOURCE,
                nodesToRead: [new t.ReadValueId({ nodeId: v.numeric(0, 2258), attributeId: ATTR_VALUE, indexRange: "0:1,2:3", dataEncoding: qn(0, null) })]
            }),
            "Read of CurrentTime with maxAge 2500.5, timestamps Source, a matrix index range"
        ],
        [
            "write",
            new t.WriteRequest({
                requestHeader: requestHeader(12, v.TOKEN_OPAQUE, { auditEntryId: "audit-2024-0001" }),
                nodesToWrite: [
                    new t.WriteValue({
                        nodeId: v.str(2, "Demo.Static.Scalar.Double"),
                        attributeId: ATTR_VALUE,
                        indexRange: null,
                        value: new DataValue({ value: new Variant({ dataType: DataType.Double, value: 3.25 }), sourceTimestamp: v.T_SOURCE })
                    }),
                    new t.WriteValue({
                        nodeId: v.numeric(2, 5002),
                        attributeId: ATTR_VALUE,
                        indexRange: "2:3",
                        value: new DataValue({ value: new Variant({ dataType: DataType.Int32, arrayType: VariantArrayType.Array, value: new Int32Array([7, 8]) }) })
                    }),
                    new t.WriteValue({
                        nodeId: v.str(2, "Demo.Static.Scalar.String"),
                        attributeId: ATTR_VALUE,
                        indexRange: null,
                        value: new DataValue({ value: new Variant({ dataType: DataType.String, value: "grün" }), statusCode: 0 })
                    })
                ]
            }),
            "Write of three values (Double with source timestamp, Int32[2] into range 2:3, String) with an audit entry id"
        ]
    ];
}

function viewServices() {
    return [
        [
            "browse",
            new t.BrowseRequest({
                requestHeader: requestHeader(20, v.TOKEN_OPAQUE),
                view: new t.ViewDescription({ viewId: v.numeric(0, 0), timestamp: null, viewVersion: 0 }),
                requestedMaxReferencesPerNode: 100,
                nodesToBrowse: [
                    new t.BrowseDescription({ nodeId: v.numeric(0, 85), browseDirection: 0, referenceTypeId: v.numeric(0, 33), includeSubtypes: true, nodeClassMask: 0, resultMask: 63 }),
                    new t.BrowseDescription({ nodeId: v.numeric(0, 2253), browseDirection: 2, referenceTypeId: v.numeric(0, 0), includeSubtypes: false, nodeClassMask: 3, resultMask: 0x3f }),
                    new t.BrowseDescription({ nodeId: v.str(2, "Demo"), browseDirection: 1, referenceTypeId: v.numeric(0, 40), includeSubtypes: true, nodeClassMask: 0xff, resultMask: 1 })
                ]
            }),
            "Browse of three nodes: forward hierarchical, both directions, inverse HasTypeDefinition"
        ],
        [
            "browsenext",
            new t.BrowseNextRequest({
                requestHeader: requestHeader(21, v.TOKEN_OPAQUE),
                releaseContinuationPoints: false,
                continuationPoints: [Buffer.from("0100000002000000", "hex"), Buffer.from("0300000004000000", "hex")]
            }),
            "BrowseNext with two continuation points"
        ],
        [
            "browsenext_release",
            new t.BrowseNextRequest({ requestHeader: requestHeader(22, v.TOKEN_OPAQUE), releaseContinuationPoints: true, continuationPoints: [Buffer.from("0100000002000000", "hex")] }),
            "BrowseNext releasing one continuation point"
        ],
        [
            "translatebrowsepaths",
            new t.TranslateBrowsePathsToNodeIdsRequest({
                requestHeader: requestHeader(23, v.TOKEN_OPAQUE),
                browsePaths: [
                    new t.BrowsePath({
                        startingNode: v.numeric(0, 84),
                        relativePath: new t.RelativePath({
                            elements: [
                                new t.RelativePathElement({ referenceTypeId: v.numeric(0, 33), isInverse: false, includeSubtypes: true, targetName: qn(0, "Objects") }),
                                new t.RelativePathElement({ referenceTypeId: v.numeric(0, 35), isInverse: false, includeSubtypes: false, targetName: qn(0, "Server") })
                            ]
                        })
                    }),
                    new t.BrowsePath({
                        startingNode: v.numeric(0, 85),
                        relativePath: new t.RelativePath({
                            elements: [new t.RelativePathElement({ referenceTypeId: v.numeric(0, 47), isInverse: true, includeSubtypes: true, targetName: qn(2, "Boiler #1") })]
                        })
                    })
                ]
            }),
            "TranslateBrowsePathsToNodeIds with two paths of two and one elements"
        ],
        [
            "registernodes",
            new t.RegisterNodesRequest({ requestHeader: requestHeader(24, v.TOKEN_OPAQUE), nodesToRegister: [v.str(2, "Demo.Static.Scalar.Double"), v.numeric(2, 5001), v.numeric(0, 2258)] }),
            "RegisterNodes of three nodes"
        ],
        [
            "unregisternodes",
            new t.UnregisterNodesRequest({ requestHeader: requestHeader(25, v.TOKEN_OPAQUE), nodesToUnregister: [v.numeric(1, 900001), v.numeric(1, 900002)] }),
            "UnregisterNodes of two registered ids"
        ],
        [
            "call",
            new t.CallRequest({
                requestHeader: requestHeader(26, v.TOKEN_OPAQUE),
                methodsToCall: [
                    new t.CallMethodRequest({
                        objectId: v.str(2, "Pump"),
                        methodId: v.str(2, "Pump.Start"),
                        inputArguments: [new Variant({ dataType: DataType.Double, value: 12.5 }), new Variant({ dataType: DataType.String, value: "fast" })]
                    }),
                    new t.CallMethodRequest({ objectId: v.numeric(0, 2253), methodId: v.numeric(0, 11492), inputArguments: [new Variant({ dataType: DataType.UInt32, value: 17 })] }),
                    new t.CallMethodRequest({ objectId: v.str(2, "Pump"), methodId: v.str(2, "Pump.Stop"), inputArguments: [] })
                ]
            }),
            "Call of three methods with 2, 1 and 0 input arguments"
        ]
    ];
}

function subscriptionServices() {
    const filterAbsolute = new t.DataChangeFilter({ trigger: 1, deadbandType: 1, deadbandValue: 0.5 });
    const filterPercent = new t.DataChangeFilter({ trigger: 2, deadbandType: 2, deadbandValue: 5 });
    const valueOf = (nodeId) => new t.ReadValueId({ nodeId, attributeId: ATTR_VALUE, indexRange: null, dataEncoding: qn(0, null) });
    return [
        [
            "createsubscription",
            new t.CreateSubscriptionRequest({
                requestHeader: requestHeader(30, v.TOKEN_OPAQUE),
                requestedPublishingInterval: 500,
                requestedLifetimeCount: 2400,
                requestedMaxKeepAliveCount: 10,
                maxNotificationsPerPublish: 1000,
                publishingEnabled: true,
                priority: 5
            }),
            "CreateSubscription 500 ms, lifetime 2400, keep-alive 10, priority 5"
        ],
        [
            "modifysubscription",
            new t.ModifySubscriptionRequest({
                requestHeader: requestHeader(31, v.TOKEN_OPAQUE),
                subscriptionId: 17,
                requestedPublishingInterval: 1000.25,
                requestedLifetimeCount: 60,
                requestedMaxKeepAliveCount: 20,
                maxNotificationsPerPublish: 0,
                priority: 0
            }),
            "ModifySubscription 17"
        ],
        [
            "setpublishingmode",
            new t.SetPublishingModeRequest({ requestHeader: requestHeader(32, v.TOKEN_OPAQUE), publishingEnabled: false, subscriptionIds: [17, 18] }),
            "SetPublishingMode disable on two subscriptions"
        ],
        [
            "publish",
            new t.PublishRequest({
                requestHeader: requestHeader(33, v.TOKEN_OPAQUE, { timeoutHint: 60000 }),
                subscriptionAcknowledgements: [
                    new t.SubscriptionAcknowledgement({ subscriptionId: 17, sequenceNumber: 3 }),
                    new t.SubscriptionAcknowledgement({ subscriptionId: 17, sequenceNumber: 4 }),
                    new t.SubscriptionAcknowledgement({ subscriptionId: 18, sequenceNumber: 1 })
                ]
            }),
            "Publish with three acknowledgements"
        ],
        [
            "publish_no_ack",
            new t.PublishRequest({ requestHeader: requestHeader(34, v.TOKEN_OPAQUE, { timeoutHint: 60000 }), subscriptionAcknowledgements: [] }),
            "Publish without acknowledgements"
        ],
        [
            "republish",
            new t.RepublishRequest({ requestHeader: requestHeader(35, v.TOKEN_OPAQUE), subscriptionId: 17, retransmitSequenceNumber: 3 }),
            "Republish sequence number 3 of subscription 17"
        ],
        [
            "deletesubscriptions",
            new t.DeleteSubscriptionsRequest({ requestHeader: requestHeader(36, v.TOKEN_OPAQUE), subscriptionIds: [17, 18, 4294967295] }),
            "DeleteSubscriptions of three ids"
        ],
        [
            "createmonitoreditems",
            new t.CreateMonitoredItemsRequest({
                requestHeader: requestHeader(37, v.TOKEN_OPAQUE),
                subscriptionId: 17,
                timestampsToReturn: TS_BOTH,
                itemsToCreate: [
                    new t.MonitoredItemCreateRequest({ itemToMonitor: valueOf(v.str(2, "Demo.Dynamic.Scalar.Double")), monitoringMode: MODE_REPORTING, requestedParameters: monitoringParameters(1, 250, null, 1, true) }),
                    new t.MonitoredItemCreateRequest({ itemToMonitor: valueOf(v.numeric(0, 2258)), monitoringMode: MODE_SAMPLING, requestedParameters: monitoringParameters(2, 1000, null, 0, false) })
                ]
            }),
            "CreateMonitoredItems of two items without filter"
        ],
        [
            "createmonitoreditems_filter",
            new t.CreateMonitoredItemsRequest({
                requestHeader: requestHeader(38, v.TOKEN_OPAQUE),
                subscriptionId: 17,
                timestampsToReturn: TS_SOURCE,
                itemsToCreate: [
                    new t.MonitoredItemCreateRequest({ itemToMonitor: valueOf(v.numeric(2, 5001)), monitoringMode: MODE_REPORTING, requestedParameters: monitoringParameters(3, -1, filterAbsolute, 10, false) }),
                    new t.MonitoredItemCreateRequest({ itemToMonitor: valueOf(v.numeric(2, 5002)), monitoringMode: MODE_REPORTING, requestedParameters: monitoringParameters(4, 100, null, 1, true) })
                ]
            }),
            "CreateMonitoredItems: one with a DataChangeFilter (absolute deadband 0.5), one without"
        ],
        [
            "modifymonitoreditems",
            new t.ModifyMonitoredItemsRequest({
                requestHeader: requestHeader(39, v.TOKEN_OPAQUE),
                subscriptionId: 17,
                timestampsToReturn: TS_SOURCE,
                itemsToModify: [
                    new t.MonitoredItemModifyRequest({ monitoredItemId: 101, requestedParameters: monitoringParameters(1, 1000, filterPercent, 5, true) }),
                    new t.MonitoredItemModifyRequest({ monitoredItemId: 102, requestedParameters: monitoringParameters(2, 0, null, 1, true) })
                ]
            }),
            "ModifyMonitoredItems of two items, one with a percent DataChangeFilter"
        ],
        [
            "setmonitoringmode",
            new t.SetMonitoringModeRequest({ requestHeader: requestHeader(40, v.TOKEN_OPAQUE), subscriptionId: 17, monitoringMode: MODE_SAMPLING, monitoredItemIds: [101, 102] }),
            "SetMonitoringMode Sampling on two items"
        ],
        [
            "settriggering",
            new t.SetTriggeringRequest({ requestHeader: requestHeader(41, v.TOKEN_OPAQUE), subscriptionId: 17, triggeringItemId: 101, linksToAdd: [102, 103], linksToRemove: [104] }),
            "SetTriggering adding two links and removing one"
        ],
        [
            "deletemonitoreditems",
            new t.DeleteMonitoredItemsRequest({ requestHeader: requestHeader(42, v.TOKEN_OPAQUE), subscriptionId: 17, monitoredItemIds: [101, 102, 103] }),
            "DeleteMonitoredItems of three items"
        ]
    ];
}

function build(fx) {
    const all = [...secureChannelAndSession(), ...attributeServices(), ...viewServices(), ...subscriptionServices()];
    for (const [name, msg, description] of all) {
        const notes = msg.schema.encodingDefaultBinary.value === 452 ? ["travo has no request class for encoding id 452: its decoder answers BadServiceUnsupported"] : [];
        addMessage(fx, "request", name, msg, description, notes);
    }
}

module.exports = { build, clientDescription };
