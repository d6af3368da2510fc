"use strict";
// Node ids the cases use: standard nodes by their numeric ids, and the example's own
// nodes in namespace 1.

module.exports = {
    ObjectsFolder: "i=85",
    Server: "i=2253",
    ServerArray: "i=2254",
    NamespaceArray: "i=2255",
    ServerStatus: "i=2256",
    ServerStatus_StartTime: "i=2257",
    ServerStatus_CurrentTime: "i=2258",
    ServerStatus_State: "i=2259",
    ServerStatus_BuildInfo: "i=2260",
    BuildInfo_ProductUri: "i=2262",
    BuildInfo_ProductName: "i=2261",
    ServerType: "i=2004",
    FolderType: "i=61",
    BaseDataVariableType: "i=63",
    Organizes: "i=35",
    HasComponent: "i=47",
    HasProperty: "i=46",
    HasTypeDefinition: "i=40",
    HierarchicalReferences: "i=33",
    UInt32DataType: "i=7",

    MyFolder: "ns=1;s=/ObjectsFolder/MyFolder",
    MyStoredVariable: "ns=1;s=Objects/MyFolder/MyStoredVariable",
    MySynchronousVariable: "ns=1;s=Objects/MyFolder/MySynchronousVariable",
    MyAsynchronousVariable: "ns=1;s=Objects/MyFolder/MyAsynchronousVariable",
    MyMethod: "ns=1;s=Objects/MyFolder/MyMethod",

    NAMESPACES: ["http://opcfoundation.org/UA/", "urn:travo:example-server"],
    PRODUCT_NAME: "Selvanto OPC UA SDK Example Server",
    PRODUCT_URI: "http://www.selvanto.example/TRAVO",
    APPLICATION_URI: "urn:travo:example-server"
};
