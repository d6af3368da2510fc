"use strict";
// ExtensionObjects with a binary body: the known structures first, then a few that a
// reader may not know and has to skip by their length.

const { encodeExtensionObject, decodeExtensionObject } = require("node-opcua-extension-object");
const { Variant, DataType } = require("node-opcua-variant");
const { DataValue } = require("node-opcua-data-value");
const { DiagnosticInfo, LocalizedText } = require("node-opcua-data-model");
const { StatusCodes } = require("node-opcua-status-code");
const t = require("node-opcua-types");
const d = require("./describe");
const v = require("./values");
const { euInformation, range } = require("./variant_fixtures");

function buildInfo() {
    return new t.BuildInfo({
        productUri: "urn:travo:product",
        manufacturerName: "travo",
        productName: "travo OPC UA server",
        softwareVersion: "1.2.3",
        buildNumber: "4567",
        buildDate: v.T_BUILD
    });
}

function serverStatus(state, secondsTillShutdown, shutdownReason) {
    return new t.ServerStatusDataType({
        startTime: v.T_START,
        currentTime: v.T_RESPONSE,
        state,
        buildInfo: buildInfo(),
        secondsTillShutdown,
        shutdownReason
    });
}

function dataChangeNotification() {
    return new t.DataChangeNotification({
        monitoredItems: [
            new t.MonitoredItemNotification({
                clientHandle: 1,
                value: new DataValue({
                    value: new Variant({ dataType: DataType.Double, value: 21.75 }),
                    sourceTimestamp: v.T_SOURCE,
                    serverTimestamp: v.T_SERVER
                })
            }),
            new t.MonitoredItemNotification({
                clientHandle: 2,
                value: new DataValue({ value: new Variant({ dataType: DataType.Boolean, value: false }), statusCode: StatusCodes.UncertainLastUsableValue })
            }),
            new t.MonitoredItemNotification({
                clientHandle: 0xfffffffe,
                value: new DataValue({ statusCode: StatusCodes.BadNodeIdUnknown, serverTimestamp: v.T_SERVER })
            })
        ],
        diagnosticInfos: []
    });
}

function cases() {
    return [
        ["anonymous_token", new t.AnonymousIdentityToken({ policyId: "anonymous" }), "AnonymousIdentityToken policyId anonymous"],
        ["anonymous_token_null_policy", new t.AnonymousIdentityToken({ policyId: null }), "AnonymousIdentityToken with null policyId"],
        [
            "username_token_plain",
            new t.UserNameIdentityToken({ policyId: "username_basic", userName: "operator", password: Buffer.from("s3cret!", "utf8"), encryptionAlgorithm: null }),
            "UserNameIdentityToken with an unencrypted password and null algorithm"
        ],
        [
            "username_token_encrypted",
            new t.UserNameIdentityToken({
                policyId: "username_rsa_oaep",
                userName: "Ärger",
                password: Buffer.from("00000020" + "AB".repeat(32), "hex"),
                encryptionAlgorithm: "http://www.w3.org/2001/04/xmlenc#rsa-oaep"
            }),
            "UserNameIdentityToken with an encrypted password blob and UTF-8 user name"
        ],
        ["x509_token", new t.X509IdentityToken({ policyId: "certificate", certificateData: v.CERT_CLIENT }), "X509IdentityToken with a certificate blob"],
        ["datachangefilter_status", new t.DataChangeFilter({ trigger: 0, deadbandType: 0, deadbandValue: 0 }), "DataChangeFilter trigger Status, no deadband"],
        ["datachangefilter_absolute", new t.DataChangeFilter({ trigger: 1, deadbandType: 1, deadbandValue: 0.5 }), "DataChangeFilter StatusValue, absolute deadband 0.5"],
        ["datachangefilter_percent", new t.DataChangeFilter({ trigger: 2, deadbandType: 2, deadbandValue: 10 }), "DataChangeFilter StatusValueTimestamp, percent deadband 10"],
        [
            "argument_scalar",
            new t.Argument({
                name: "SetPoint",
                dataType: v.numeric(0, 11),
                valueRank: -1,
                arrayDimensions: [],
                description: new LocalizedText({ locale: "en", text: "new set point in °C" })
            }),
            "Argument SetPoint: Double scalar, empty ArrayDimensions"
        ],
        [
            "argument_array",
            new t.Argument({ name: "Samples", dataType: v.numeric(0, 6), valueRank: 1, arrayDimensions: [16], description: new LocalizedText({ text: "Int32 samples" }) }),
            "Argument Samples: Int32 one-dimensional, ArrayDimensions {16}"
        ],
        [
            "argument_null_dims",
            new t.Argument({ name: "Mode", dataType: v.numeric(2, 3001), valueRank: -1, arrayDimensions: null, description: new LocalizedText({}) }),
            "Argument with a namespace-2 data type, null ArrayDimensions and an empty description"
        ],
        ["euinformation", euInformation(), "EUInformation degree Celsius (UNECE code CEL)"],
        ["range", range(-10.5, 110.25), "Range -10.5 .. 110.25"],
        ["range_zero", range(0, 0), "Range 0 .. 0"],
        [
            "enumvaluetype",
            new t.EnumValueType({ value: [0, 2], displayName: new LocalizedText({ locale: "en", text: "Running" }), description: new LocalizedText({ text: "the pump runs" }) }),
            "EnumValueType value 2 (Int64)"
        ],
        [
            "enumvaluetype_negative",
            new t.EnumValueType({ value: [0xffffffff, 0xffffffff], displayName: new LocalizedText({ text: "Unknown" }), description: new LocalizedText({}) }),
            "EnumValueType value -1"
        ],
        ["buildinfo", buildInfo(), "BuildInfo of a server"],
        ["serverstatus_running", serverStatus(0, 0, new LocalizedText({})), "ServerStatusDataType Running"],
        [
            "serverstatus_shutdown",
            serverStatus(4, 30, new LocalizedText({ locale: "en", text: "maintenance" })),
            "ServerStatusDataType Shutdown in 30 s with a reason"
        ],
        ["datachangenotification", dataChangeNotification(), "DataChangeNotification with three monitored items"],
        [
            "statuschangenotification",
            new t.StatusChangeNotification({ status: StatusCodes.BadTimeout, diagnosticInfo: new DiagnosticInfo({}) }),
            "StatusChangeNotification BadTimeout, empty diagnostic info"
        ],
        [
            "statuschangenotification_diag",
            new t.StatusChangeNotification({ status: StatusCodes.GoodSubscriptionTransferred, diagnosticInfo: new DiagnosticInfo({ symbolicId: 0, additionalInfo: "moved" }) }),
            "StatusChangeNotification GoodSubscriptionTransferred with diagnostic info"
        ],
        // Structures that a server need not know: a reader skips them by their length.
        ["issued_token", new t.IssuedIdentityToken({ policyId: "jwt", tokenData: Buffer.from("eyJhbGciOi", "ascii"), encryptionAlgorithm: null }), "IssuedIdentityToken (a type a reader may skip)"],
        ["timezone", new t.TimeZoneDataType({ offset: -300, daylightSavingInOffset: true }), "TimeZoneDataType offset -300, daylight saving"],
        ["servicecounter", new t.ServiceCounterDataType({ totalCount: 1234, errorCount: 5 }), "ServiceCounterDataType 1234 calls, 5 errors"],
        [
            "readvalueid",
            new t.ReadValueId({ nodeId: v.str(2, "Demo.Static"), attributeId: 13, indexRange: "0:4", dataEncoding: { namespaceIndex: 0, name: null } }),
            "ReadValueId as an ExtensionObject (a type a reader may skip)"
        ]
    ];
}

function build(fx) {
    for (const [name, value, description] of cases()) {
        const json = d.describeExtensionObject(value);
        const notes = JSON.stringify(json).includes('""') ? ["travo decodes empty strings as null strings"] : undefined;
        fx.add({
            kind: "extobj",
            name,
            type: value.schema.name,
            description: `${description}; encoding id ${value.schema.encodingDefaultBinary.value}`,
            encode: (s) => encodeExtensionObject(value, s),
            decode: (s) => d.describeExtensionObject(decodeExtensionObject(s)),
            value: json,
            notes
        });
    }
    fx.add({
        kind: "extobj",
        name: "null",
        type: "Null",
        description: "ExtensionObject without a body: null NodeId, encoding byte 0",
        encode: (s) => encodeExtensionObject(null, s),
        decode: (s) => d.describeExtensionObject(decodeExtensionObject(s)),
        value: null,
        expectHex: "000000"
    });
}

module.exports = { build, buildInfo, serverStatus, dataChangeNotification };

