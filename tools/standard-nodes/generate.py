#!/usr/bin/env python3
"""Derive NodesetFiles/EmbeddedProfile_StandardNodes.xml from the OPC Foundation's
Opc.Ua.NodeSet2.xml (shipped in the npm package node-opcua-nodesets, pinned in
package.json).

The server loads this file before it starts, so the subset must import cleanly:
it is closed (every reference, type definition and data type points inside the
file), it carries no values where the server binds live readers, and it only uses
the XML forms the importer understands.

Usage: python3 generate.py [--check]
  --check   build the file in memory and fail if it differs from the one on disk.
"""

import collections
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = "node-opcua-nodesets"
SOURCE = os.path.join(HERE, "node_modules", PACKAGE, "nodesets", "Opc.Ua.NodeSet2.xml")
OUTPUT = os.path.normpath(
    os.path.join(HERE, "..", "..", "NodesetFiles", "EmbeddedProfile_StandardNodes.xml"))

APPLICATION_URI = "urn:travo:example-server"
UA_URI = "http://opcfoundation.org/UA/"
NODESET_NS = "http://opcfoundation.org/UA/2011/03/UANodeSet.xsd"
TYPES_NS = "http://opcfoundation.org/UA/2008/02/Types.xsd"
XSI_NS = "http://www.w3.org/2001/XMLSchema-instance"
XSD_NS = "http://www.w3.org/2001/XMLSchema"
N = "{%s}" % NODESET_NS

INSTANCE_CLASSES = ("UAObject", "UAVariable", "UAMethod", "UAView")
TYPE_CLASSES = ("UAObjectType", "UAVariableType", "UADataType", "UAReferenceType")
NODE_CLASSES = INSTANCE_CLASSES + TYPE_CLASSES

# Attributes and children the importer reads, per node element, in output order.
# Everything else (RolePermissions, AccessRestrictions, ReleaseStatus, Category,
# Documentation, ...) is left out. MethodDeclarationId is left out too: it names
# an instance declaration of ServerType, which the subset does not carry.
COMMON_ATTRS = ("NodeId", "BrowseName", "SymbolicName", "WriteMask", "UserWriteMask")
CLASS_ATTRS = {
    "UAObject": ("ParentNodeId", "EventNotifier"),
    "UAVariable": ("ParentNodeId", "DataType", "ValueRank", "ArrayDimensions", "AccessLevel",
                   "UserAccessLevel", "MinimumSamplingInterval", "Historizing"),
    "UAMethod": ("ParentNodeId", "Executable", "UserExecutable"),
    "UAView": ("ParentNodeId", "ContainsNoLoops", "EventNotifier"),
    "UAObjectType": ("IsAbstract",),
    "UAVariableType": ("IsAbstract", "DataType", "ValueRank", "ArrayDimensions"),
    "UADataType": ("IsAbstract",),
    "UAReferenceType": ("IsAbstract", "Symmetric"),
}
CLASS_CHILDREN = {
    "UAObject": (), "UAMethod": (), "UAView": (), "UAObjectType": (),
    "UAVariable": ("Value", "Translation"),
    "UAVariableType": ("Value",),
    "UADataType": ("Definition",),
    "UAReferenceType": ("InverseName",),
}
COMMON_CHILDREN = ("DisplayName", "Description", "References")

# Well-known nodes (numeric identifiers in namespace 0).
HAS_SUBTYPE, HAS_PROPERTY, HAS_COMPONENT, ORGANIZES = 45, 46, 47, 35
HAS_TYPE_DEFINITION, HIERARCHICAL_REFERENCES = 40, 33
SERVER, SERVER_ARRAY, NAMESPACE_ARRAY = 2253, 2254, 2255

# Folders of the address-space skeleton.
FOLDERS = (84, 85, 86, 87, 88, 89, 90, 91)

# Parts of the Server object that are kept. A "tree" entry keeps the node and
# everything below it (HasComponent / HasProperty / Organizes children); a
# "node" entry keeps the node alone.
SERVER_TREES = (
    SERVER_ARRAY, NAMESPACE_ARRAY,
    2256,   # ServerStatus with StartTime, CurrentTime, State, BuildInfo, ...
    2267,   # ServiceLevel
    2994,   # Auditing
    11704,  # ServerCapabilities.OperationLimits
    2996,   # ServerCapabilities.ModellingRules (folder)
    2997,   # ServerCapabilities.AggregateFunctions (folder)
    2274,   # ServerDiagnostics with its summaries and diagnostics arrays
    2295,   # VendorServerInfo
    3709,   # ServerRedundancy.RedundancySupport
    11492,  # GetMonitoredItems with InputArguments / OutputArguments
)
SERVER_NODES = (
    SERVER,
    2268,   # ServerCapabilities
    2269, 2271, 2272, 2735, 2736, 2737, 3704, 11702, 11703,
    2296,   # ServerRedundancy
)

# Types the server's own node builders create instances of, kept even though no
# node of the file uses them.
BUILDER_TYPES = (
    58, 61, 62, 63, 68,  # BaseObjectType, FolderType, BaseVariableType, BaseDataVariableType, PropertyType
    2004,                # ServerType
    2365, 2368,          # DataItemType, AnalogItemType
    2372, 2373, 2376,    # DiscreteItemType, TwoStateDiscreteType, MultiStateDiscreteType
    11238,               # MultiStateValueDiscreteType
)

DATATYPE_PROPERTIES = ("EnumStrings", "EnumValues", "OptionSetValues")

# Variables whose value the server computes on every read; a stored value would
# stop the reader from being attached, so none may carry a Value.
READER_VARIABLES = {
    2256: "Server.ServerStatus",
    2257: None,  # StartTime: written once at start-up, listed in VALUE_VARIABLES
    2258: "Server.ServerStatus.CurrentTime",
    2259: "Server.ServerStatus.State",
    2260: "Server.ServerStatus.BuildInfo",
    2261: "Server.ServerStatus.BuildInfo.ProductName",
    2262: "Server.ServerStatus.BuildInfo.ProductUri",
    2263: "Server.ServerStatus.BuildInfo.ManufacturerName",
    2264: "Server.ServerStatus.BuildInfo.SoftwareVersion",
    2265: "Server.ServerStatus.BuildInfo.BuildNumber",
    2266: "Server.ServerStatus.BuildInfo.BuildDate",
    2992: "Server.ServerStatus.SecondsTillShutdown",
    2993: "Server.ServerStatus.ShutdownReason",
    2267: "Server.ServiceLevel",
    2271: "Server.ServerCapabilities.LocaleIdArray",
    2272: "Server.ServerCapabilities.MinSupportedSampleRate",
    2735: "Server.ServerCapabilities.MaxBrowseContinuationPoints",
    2736: "Server.ServerCapabilities.MaxQueryContinuationPoints",
    2737: "Server.ServerCapabilities.MaxHistoryContinuationPoints",
    11702: "Server.ServerCapabilities.MaxArrayLength",
    11703: "Server.ServerCapabilities.MaxStringLength",
    11705: "Server.ServerCapabilities.OperationLimits.MaxNodesPerRead",
    11707: "Server.ServerCapabilities.OperationLimits.MaxNodesPerWrite",
    11709: "Server.ServerCapabilities.OperationLimits.MaxNodesPerMethodCall",
    11710: "Server.ServerCapabilities.OperationLimits.MaxNodesPerBrowse",
    11711: "Server.ServerCapabilities.OperationLimits.MaxNodesPerRegisterNodes",
    11712: "Server.ServerCapabilities.OperationLimits.MaxNodesPerTranslateBrowsePathsToNodeIds",
    11713: "Server.ServerCapabilities.OperationLimits.MaxNodesPerNodeManagement",
    11714: "Server.ServerCapabilities.OperationLimits.MaxMonitoredItemsPerCall",
    12165: "Server.ServerCapabilities.OperationLimits.MaxNodesPerHistoryReadData",
    12166: "Server.ServerCapabilities.OperationLimits.MaxNodesPerHistoryReadEvents",
    12167: "Server.ServerCapabilities.OperationLimits.MaxNodesPerHistoryUpdateData",
    12168: "Server.ServerCapabilities.OperationLimits.MaxNodesPerHistoryUpdateEvents",
    2294: "Server.ServerDiagnostics.EnabledFlag",
}
READER_VARIABLES = {k: v for k, v in READER_VARIABLES.items() if v}

# Variables that get a fixed value at start-up (the file's value is overwritten).
VALUE_VARIABLES = {
    2994: "Server.Auditing",
    3704: "Server.ServerCapabilities.SoftwareCertificates",
    2269: "Server.ServerCapabilities.ServerProfileArray",
    11493: "Server.GetMonitoredItems.InputArguments",
    11494: "Server.GetMonitoredItems.OutputArguments",
    3709: "Server.ServerRedundancy.RedundancySupport",
    2257: "Server.ServerStatus.StartTime",
}

# Diagnostics arrays that the server hides at start-up; they may be absent.
HIDDEN_VARIABLES = {
    2289: "Server.ServerDiagnostics.SamplingIntervalDiagnosticsArray",
    3707: "Server.ServerDiagnostics.SessionsDiagnosticsSummary.SessionDiagnosticsArray",
    3708: "Server.ServerDiagnostics.SessionsDiagnosticsSummary.SessionSecurityDiagnosticsArray",
}

# Other nodes the server's code looks up by identifier.
OTHER_REQUIRED = {
    85: ("UAObject", "Objects"),
    SERVER: ("UAObject", "Server"),
    2295: ("UAObject", "Server.VendorServerInfo"),
    11492: ("UAMethod", "Server.GetMonitoredItems"),
    SERVER_ARRAY: ("UAVariable", "Server.ServerArray"),
    NAMESPACE_ARRAY: ("UAVariable", "Server.NamespaceArray"),
}

# Values written into the file for the two URI tables. The importer builds the
# same lists from NamespaceUris (namespace 0 first, the server's own namespace as
# index 1 and as the first server URI) and writes them at the end of the import.
URI_VALUES = {
    NAMESPACE_ARRAY: [UA_URI, APPLICATION_URI],
    SERVER_ARRAY: [APPLICATION_URI],
}

MAX_TEXT = 4096        # longest text the importer's parsers accept
MAX_BROWSE_NAME = 512  # longest BrowseName the importer accepts


class GenerationError(Exception):
    pass


def nid(i):
    return "i=%d" % i


def local(tag):
    return tag.split("}", 1)[1] if tag.startswith("{") else tag


def ns_of(tag):
    return tag[1:].split("}", 1)[0] if tag.startswith("{") else ""


# --------------------------------------------------------------------------
# Reading the source NodeSet

class NodeSet:
    def __init__(self, root):
        self.root = root
        self.aliases = collections.OrderedDict()  # name -> NodeId text
        self.nodes = collections.OrderedDict()    # NodeId text -> element
        self.models = []
        for child in root:
            name = local(child.tag)
            if name == "Aliases":
                for alias in child:
                    self.aliases[alias.get("Alias")] = alias.text.strip()
            elif name == "Models":
                self.models = list(child)
            elif name in NODE_CLASSES:
                self.nodes[child.get("NodeId")] = child
        # References of every node, normalised to (source, type, target).
        self.refs = collections.defaultdict(list)   # NodeId -> [(type, forward, target)]
        for node_id, elem in self.nodes.items():
            refs = elem.find(N + "References")
            if refs is None:
                continue
            for ref in refs:
                self.refs[node_id].append((self.resolve(ref.get("ReferenceType")),
                                           ref.get("IsForward", "true") == "true",
                                           self.resolve(ref.text.strip())))

    def resolve(self, text):
        return self.aliases.get(text, text) if "=" not in text else text

    def cls(self, node_id):
        return local(self.nodes[node_id].tag)

    def browse_name(self, node_id):
        return self.nodes[node_id].get("BrowseName")

    def triples(self, node_ids=None):
        """Every reference as (source, type, target), once per declaration."""
        for node_id, refs in self.refs.items():
            if node_ids is not None and node_id not in node_ids:
                continue
            for rtype, forward, target in refs:
                yield (node_id, rtype, target) if forward else (target, rtype, node_id)

    def subtypes(self, base):
        """base and all its subtypes, by HasSubtype."""
        down = collections.defaultdict(set)
        for src, rtype, tgt in self.triples():
            if rtype == nid(HAS_SUBTYPE):
                down[src].add(tgt)
        found, todo = set(), [base]
        while todo:
            cur = todo.pop()
            if cur not in found:
                found.add(cur)
                todo.extend(down[cur])
        return found


# --------------------------------------------------------------------------
# Choosing the subset

def choose_nodes(ns):
    keep = set()
    missing = []

    def add(node_id):
        if node_id in ns.nodes:
            keep.add(node_id)
        else:
            missing.append(node_id)

    children = collections.defaultdict(list)
    parent_of = {}
    for src, rtype, tgt in ns.triples():
        if rtype in (nid(HAS_COMPONENT), nid(HAS_PROPERTY), nid(ORGANIZES)):
            if tgt not in children[src]:
                children[src].append(tgt)
            parent_of.setdefault(tgt, src)

    def add_tree(node_id):
        todo = [node_id]
        while todo:
            cur = todo.pop()
            if cur in keep:
                continue
            add(cur)
            todo.extend(c for c in children.get(cur, ()) if c in ns.nodes)

    for node_id, elem in ns.nodes.items():
        c = local(elem.tag)
        if c in ("UAReferenceType", "UADataType"):
            keep.add(node_id)
            if c == "UADataType":
                for child in children.get(node_id, ()):
                    if child in ns.nodes and ns.browse_name(child) in DATATYPE_PROPERTIES:
                        keep.add(child)
    for i in FOLDERS + SERVER_NODES:
        add(nid(i))
    for i in SERVER_TREES:
        add_tree(nid(i))
    for i in BUILDER_TYPES:
        add(nid(i))

    # Type definitions of the kept instances and supertypes of the kept types,
    # until nothing new turns up.
    while True:
        new = set()
        for node_id in keep:
            for rtype, forward, target in ns.refs.get(node_id, ()):
                if rtype == nid(HAS_TYPE_DEFINITION) and forward:
                    new.add(target)
                if rtype == nid(HAS_SUBTYPE) and not forward:
                    new.add(target)
        new -= keep
        if not new:
            break
        for node_id in new:
            add(node_id)
        if any(n not in ns.nodes for n in new):
            break
    return keep, missing


# --------------------------------------------------------------------------
# Writing

def esc_text(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def esc_attr(s):
    return esc_text(s).replace('"', "&quot;")


def attr_name(name):
    if name.startswith("{"):
        uri, lname = name[1:].split("}", 1)
        prefix = {XSI_NS: "xsi", XSD_NS: "xsd"}.get(uri)
        if prefix is None:
            raise GenerationError("attribute in unknown namespace: " + name)
        return prefix + ":" + lname
    return name


def write_tree(out, elem, indent, parent_ns, skip_children=()):
    """Element subtree as XML; leaf texts are written without surrounding blanks
    because the importer takes element texts as they stand."""
    name = local(elem.tag)
    elem_ns = ns_of(elem.tag)
    attrs = "".join(' %s="%s"' % (attr_name(k), esc_attr(v)) for k, v in elem.attrib.items())
    if elem_ns != parent_ns:
        attrs += ' xmlns="%s"' % elem_ns
    kids = [k for k in elem if local(k.tag) not in skip_children]
    text = elem.text.strip() if elem.text else ""
    if kids and text:
        raise GenerationError("mixed content in <%s>" % name)
    pad = "  " * indent
    if kids:
        out.append("%s<%s%s>" % (pad, name, attrs))
        for k in kids:
            write_tree(out, k, indent + 1, elem_ns, skip_children)
        out.append("%s</%s>" % (pad, name))
    elif elem.text is not None and elem.text != "":
        if elem.text != text:
            raise GenerationError("blanks around the text of <%s>: %r" % (name, elem.text))
        out.append("%s<%s%s>%s</%s>" % (pad, name, attrs, esc_text(text), name))
    else:
        out.append("%s<%s%s />" % (pad, name, attrs))


def uri_value(out, uris):
    out.append("    <Value>")
    out.append('      <ListOfString xmlns="%s">' % TYPES_NS)
    for uri in uris:
        out.append("        <String>%s</String>" % esc_text(uri))
    out.append("      </ListOfString>")
    out.append("    </Value>")


class Stats:
    def __init__(self):
        self.dropped_refs = collections.Counter()   # (type name, reason) -> count
        self.dropped_values = []
        self.dropped_attrs = collections.Counter()
        self.dropped_children = collections.Counter()


def write_node(out, ns, node_id, keep, stats):
    elem = ns.nodes[node_id]
    c = local(elem.tag)
    allowed = COMMON_ATTRS + CLASS_ATTRS[c]
    attrs = []
    for name in allowed:
        value = elem.get(name)
        if value is None:
            continue
        if name == "ParentNodeId" and ns.resolve(value) not in keep:
            stats.dropped_attrs["ParentNodeId (parent not kept)"] += 1
            continue
        attrs.append(' %s="%s"' % (name, esc_attr(value)))
    for name in elem.attrib:
        if name not in allowed:
            stats.dropped_attrs[name] += 1
    out.append("  <%s%s>" % (c, "".join(attrs)))
    children = COMMON_CHILDREN + CLASS_CHILDREN[c]
    value_written = False
    for child in elem:
        name = local(child.tag)
        if name not in children:
            stats.dropped_children[name] += 1
            continue
        if name == "References":
            lines = []
            for ref in child:
                rtype = ns.resolve(ref.get("ReferenceType"))
                target = ns.resolve(ref.text.strip())
                if target not in keep or rtype not in keep:
                    stats.dropped_refs[ns.browse_name(rtype) if rtype in ns.nodes else rtype] += 1
                    continue
                forward = ref.get("IsForward", "true")
                lines.append('      <Reference ReferenceType="%s"%s>%s</Reference>' % (
                    esc_attr(ref.get("ReferenceType")),
                    ' IsForward="false"' if forward == "false" else "",
                    esc_text(ref.text.strip())))
            if lines:
                out.append("    <References>")
                out.extend(lines)
                out.append("    </References>")
            if c == "UAVariable" and node_id in (nid(SERVER_ARRAY), nid(NAMESPACE_ARRAY)):
                uri_value(out, URI_VALUES[int(node_id[2:])])
                value_written = True
        elif name == "Value":
            if value_written:
                raise GenerationError("%s already has a value" % node_id)
            if int(node_id[2:]) in READER_VARIABLES:
                stats.dropped_values.append(node_id)
                continue
            write_tree(out, child, 2, NODESET_NS)
        elif name == "Definition":
            write_tree(out, child, 2, NODESET_NS, skip_children=("Documentation",))
        else:
            write_tree(out, child, 2, NODESET_NS)
    out.append("  </%s>" % c)


def license_comment(path):
    with open(path, encoding="utf-8") as f:
        head = f.read(8192)
    m = re.search(r"<!--(.*?)-->", head, re.S)
    if not m or "OPC Foundation" not in m.group(1):
        raise GenerationError("no OPC Foundation notice at the top of " + path)
    return m.group(1).strip("\n")


def build(ns, keep, version):
    stats = Stats()
    model = ns.models[0]
    model_attrs = "".join(' %s="%s"' % (k, esc_attr(v)) for k, v in model.attrib.items())
    body = []
    for node_id in ns.nodes:
        if node_id in keep:
            write_node(body, ns, node_id, keep, stats)

    # Only the aliases that the written nodes use.
    used = set(re.findall(r'(?:ReferenceType|DataType|ParentNodeId)="([^"=]+)"', "\n".join(body)))
    aliases = [(a, v) for a, v in ns.aliases.items() if a in used]
    unknown = used - set(ns.aliases)
    if unknown:
        raise GenerationError("names that are no alias: %s" % sorted(unknown))

    notice = license_comment(SOURCE)
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<!--",
           "  Standard OPC UA nodes loaded by the server at start-up.",
           "  Derived from Opc.Ua.NodeSet2.xml of the OPC Foundation, NodeSet version %s (%s)," % (
               model.get("Version"), model.get("PublicationDate")),
           "  as shipped in the npm package %s %s, by tools/standard-nodes." % (PACKAGE, version),
           "  Generated file: change tools/standard-nodes/generate.py and regenerate instead of",
           "  editing it. The server's own namespace %s is namespace 1." % APPLICATION_URI,
           "", "  The source file carries this notice:", "-->", "<!--", notice, "-->"]
    out.append('<UANodeSet xmlns:xsi="%s" xmlns:xsd="%s" LastModified="%s" xmlns="%s">' % (
        XSI_NS, XSD_NS, esc_attr(ns.root.get("LastModified", "")), NODESET_NS))
    out.append("  <NamespaceUris>")
    out.append("    <Uri>%s</Uri>" % esc_text(APPLICATION_URI))
    out.append("  </NamespaceUris>")
    out.append("  <Models>")
    out.append("    <Model%s />" % model_attrs)
    out.append("  </Models>")
    out.append("  <Aliases>")
    for a, v in aliases:
        out.append('    <Alias Alias="%s">%s</Alias>' % (esc_attr(a), esc_text(v)))
    out.append("  </Aliases>")
    out.extend(body)
    out.append("</UANodeSet>")
    return "\n".join(out) + "\n", stats


# --------------------------------------------------------------------------
# Checking the written file as the importer will see it

RE_NODEID = re.compile(r"^(ns=\d+;)?(i=\d+|s=.*|g=[0-9A-Fa-f-]+|b=.*)$")
RE_SYMBOLIC = re.compile(r"^[A-Za-z0-9_]*$")
RE_UINT = re.compile(r"^\d+$")
RE_INT = re.compile(r"^-?\d+$")
RE_DIMS = re.compile(r"^\d+(, *\d+)*$")


def check(text):
    """Parse the generated text and check closure and importer syntax. Returns
    (per-class counts, notes); raises GenerationError on a fault."""
    faults = []
    notes = []
    root = ET.fromstring(text.encode("utf-8"))
    if root.tag != N + "UANodeSet":
        faults.append("root is not UANodeSet")
    out = NodeSet(root)
    alias_names = set(out.aliases)
    nodes = out.nodes

    def node_ref(text_, where):
        if text_ is None:
            return None
        if "=" not in text_:
            if text_ not in alias_names:
                faults.append("%s: unknown alias %r" % (where, text_))
                return None
            return out.aliases[text_]
        if not RE_NODEID.match(text_):
            faults.append("%s: bad NodeId %r" % (where, text_))
        return text_

    def texts(elem, name, where):
        for t in elem.findall(N + name):
            if not t.text:
                faults.append("%s: empty %s" % (where, name))
            elif len(t.text.encode("utf-8")) >= MAX_TEXT:
                faults.append("%s: %s too long" % (where, name))

    for elem in root.iter():
        for value in [elem.text or ""] + list(elem.attrib.values()):
            if len(value.encode("utf-8")) >= MAX_TEXT:
                faults.append("text of <%s> is too long for the importer" % local(elem.tag))

    for alias, target in out.aliases.items():
        if target not in nodes:
            faults.append("alias %s names %s, which is not in the file" % (alias, target))

    ref_types = {k for k, e in nodes.items() if local(e.tag) == "UAReferenceType"}
    data_types = {k for k, e in nodes.items() if local(e.tag) == "UADataType"}
    abstract_refs = {k for k in ref_types if nodes[k].get("IsAbstract") == "true"}
    symmetric = {k for k in ref_types if nodes[k].get("Symmetric") == "true"}
    rt_names = collections.Counter(nodes[k].get("BrowseName") for k in ref_types)
    for name, count in rt_names.items():
        if count > 1:
            faults.append("ReferenceType BrowseName %s used %d times" % (name, count))

    for node_id, elem in nodes.items():
        c = local(elem.tag)
        where = "%s %s" % (c, node_id)
        node_ref(node_id, where)
        bn = elem.get("BrowseName")
        if not bn or len(bn.encode("utf-8")) > MAX_BROWSE_NAME:
            faults.append(where + ": BrowseName missing or too long")
        elif ":" in bn and not RE_UINT.match(bn.split(":", 1)[0] or "0"):
            faults.append(where + ": BrowseName prefix is no namespace index")
        sym = elem.get("SymbolicName")
        if sym is not None and not RE_SYMBOLIC.match(sym):
            faults.append(where + ": SymbolicName %r" % sym)
        for a in ("WriteMask", "UserWriteMask", "AccessLevel", "UserAccessLevel", "EventNotifier"):
            if elem.get(a) is not None and not RE_UINT.match(elem.get(a)):
                faults.append("%s: %s=%r" % (where, a, elem.get(a)))
        if elem.get("ValueRank") is not None and not RE_INT.match(elem.get("ValueRank")):
            faults.append(where + ": ValueRank")
        if elem.get("ArrayDimensions") is not None and not RE_DIMS.match(elem.get("ArrayDimensions")):
            faults.append(where + ": ArrayDimensions")
        for a in ("IsAbstract", "Symmetric", "Historizing", "Executable", "UserExecutable",
                  "ContainsNoLoops"):
            if elem.get(a) is not None and elem.get(a) not in ("true", "false"):
                faults.append("%s: %s=%r" % (where, a, elem.get(a)))
        if elem.find(N + "DisplayName") is None:
            notes.append(where + " has no DisplayName")
        texts(elem, "DisplayName", where)
        texts(elem, "Description", where)
        texts(elem, "InverseName", where)
        parent = node_ref(elem.get("ParentNodeId"), where)
        if parent is not None and parent not in nodes:
            faults.append(where + ": parent %s not in the file" % parent)
        dt = node_ref(elem.get("DataType"), where)
        if dt is not None and dt not in data_types:
            faults.append(where + ": DataType %s not in the file" % dt)
        definition = elem.find(N + "Definition")
        if definition is not None:
            if not definition.get("Name"):
                faults.append(where + ": Definition without Name")
            if not RE_SYMBOLIC.match(definition.get("SymbolicName", "")):
                faults.append(where + ": Definition SymbolicName")
            for field in definition.iter(N + "Field"):
                if not field.get("Name"):
                    faults.append(where + ": Field without Name")
                if not RE_SYMBOLIC.match(field.get("SymbolicName", "")):
                    faults.append(where + ": Field SymbolicName")
                fdt = node_ref(field.get("DataType"), where)
                if fdt is not None and fdt not in data_types:
                    faults.append(where + ": Field DataType %s not in the file" % fdt)
        refs = elem.find(N + "References")
        has_typedef = 0
        for ref in (refs if refs is not None else ()):
            rt = node_ref(ref.get("ReferenceType"), where)
            tgt = node_ref(ref.text, where)
            if rt not in ref_types:
                faults.append("%s: ReferenceType %s not in the file" % (where, rt))
            if tgt not in nodes:
                faults.append("%s: target %s not in the file" % (where, tgt))
            if rt in abstract_refs:
                faults.append("%s: reference of abstract type %s" % (where, rt))
            if ref.get("IsForward", "true") not in ("true", "false"):
                faults.append(where + ": IsForward")
            if rt == nid(HAS_TYPE_DEFINITION) and ref.get("IsForward", "true") == "true":
                has_typedef += 1
        if c in ("UAObject", "UAVariable") and has_typedef != 1:
            faults.append("%s: %d type definitions" % (where, has_typedef))

    # Direction: the importer adds every reference at both ends and, when it
    # looks for an existing reference, compares type and target only; so a
    # non-symmetric reference must not also be declared the other way round.
    declared = collections.Counter(out.triples())
    unique = set(declared)
    one_sided = 0
    for src, rt, tgt in sorted(unique):
        if rt in symmetric:
            continue
        if (tgt, rt, src) in unique and src != tgt:
            faults.append("reference %s %s %s is declared in both directions" % (src, rt, tgt))
        if declared[(src, rt, tgt)] == 1:
            one_sided += 1
    notes.append("references: %d distinct, %d declared at one end only (the importer adds "
                 "the other end)" % (len(unique), one_sided))

    # Every node hangs below Root by hierarchical references.
    hierarchical = out.subtypes(nid(HIERARCHICAL_REFERENCES))
    down = collections.defaultdict(set)
    for src, rt, tgt in unique:
        if rt in hierarchical:
            down[src].add(tgt)
    seen, todo = set(), ["i=84"]
    while todo:
        cur = todo.pop()
        if cur not in seen:
            seen.add(cur)
            todo.extend(down[cur])
    unreachable = sorted(set(nodes) - seen, key=lambda s: int(s[2:]))
    if unreachable:
        faults.append("not reachable from Root: %s" % unreachable)

    # What the server's start-up code reads, with its BrowseName path.
    parent_of = {}
    for src, rt, tgt in sorted(unique):
        if rt in hierarchical and rt != nid(HAS_SUBTYPE):
            parent_of.setdefault(tgt, src)

    def path(node_id):
        names = []
        cur = node_id
        while cur in nodes and cur not in ("i=85", "i=84"):
            names.append(nodes[cur].get("BrowseName"))
            cur = parent_of.get(cur)
        return ".".join(reversed(names))

    missing = []

    def require(i, cls, expected, optional=False):
        node_id = nid(i)
        if node_id not in nodes:
            (notes if optional else missing).append("%s (%s)" % (node_id, expected))
            return
        if local(nodes[node_id].tag) != cls:
            faults.append("%s (%s) is a %s" % (node_id, expected, local(nodes[node_id].tag)))
        if expected != "Objects" and path(node_id) != expected:
            faults.append("%s is %s, expected %s" % (node_id, path(node_id), expected))

    for i, p in READER_VARIABLES.items():
        require(i, "UAVariable", p)
        if nodes.get(nid(i)) is not None and nodes[nid(i)].find(N + "Value") is not None:
            faults.append("%s (%s) carries a value" % (nid(i), p))
    for i, p in VALUE_VARIABLES.items():
        require(i, "UAVariable", p)
    for i, p in HIDDEN_VARIABLES.items():
        require(i, "UAVariable", p, optional=True)
    for i, (cls, p) in OTHER_REQUIRED.items():
        require(i, cls, p)
    for i, uris in URI_VALUES.items():
        value = nodes[nid(i)].find(N + "Value") if nid(i) in nodes else None
        strings = [] if value is None else [s.text for s in value.iter("{%s}String" % TYPES_NS)]
        if strings != uris:
            faults.append("%s holds %r, expected %r" % (nid(i), strings, uris))
    uris = [u.text for u in root.iter(N + "Uri")]
    if uris != [APPLICATION_URI]:
        faults.append("NamespaceUris holds %r" % uris)

    if missing:
        faults.append("nodes the server needs are missing: %s" % missing)
    if faults:
        raise GenerationError("\n  ".join(["generated file fails its checks:"] + faults))
    counts = collections.Counter(local(e.tag) for e in nodes.values())
    return counts, notes, len(out.aliases)


# --------------------------------------------------------------------------

def pinned_version():
    with open(os.path.join(HERE, "package.json"), encoding="utf-8") as f:
        wanted = json.load(f)["dependencies"][PACKAGE]
    try:
        with open(os.path.join(HERE, "node_modules", PACKAGE, "package.json"), encoding="utf-8") as f:
            installed = json.load(f)["version"]
    except OSError:
        raise GenerationError("%s is not installed: run 'npm ci' in %s" % (PACKAGE, HERE))
    if installed != wanted:
        raise GenerationError("%s %s is installed, package.json pins %s: run 'npm ci'" % (
            PACKAGE, installed, wanted))
    return installed


def main(argv):
    check_only = "--check" in argv[1:]
    version = pinned_version()
    ns = NodeSet(ET.parse(SOURCE).getroot())
    keep, missing = choose_nodes(ns)
    if missing:
        raise GenerationError("not in %s: %s" % (os.path.basename(SOURCE), missing))
    text, stats = build(ns, keep, version)
    counts, notes, alias_count = check(text)

    print("source: %s (%s %s, NodeSet %s)" % (os.path.relpath(SOURCE, HERE), PACKAGE, version,
                                              ns.models[0].get("Version")))
    print("nodes per class:")
    for c in NODE_CLASSES:
        print("  %-16s %5d" % (c, counts.get(c, 0)))
    print("  %-16s %5d" % ("total", sum(counts.values())))
    print("aliases kept: %d of %d" % (alias_count, len(ns.aliases)))
    print("references dropped (target outside the file): %d" % sum(stats.dropped_refs.values()))
    for name, count in sorted(stats.dropped_refs.items()):
        print("  %-28s %5d" % (name, count))
    if stats.dropped_values:
        print("values left out (served by readers): %s" % ", ".join(stats.dropped_values))
    print("attributes left out: %s" % ", ".join(
        "%s %d" % kv for kv in sorted(stats.dropped_attrs.items())))
    print("elements left out: %s" % ", ".join(
        "%s %d" % kv for kv in sorted(stats.dropped_children.items())))
    for note in notes:
        print(note)

    if check_only:
        try:
            with open(OUTPUT, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("%s is not up to date" % OUTPUT, file=sys.stderr)
            return 1
        print("%s is up to date (%d bytes)" % (os.path.relpath(OUTPUT, HERE), len(text.encode())))
        return 0
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("wrote %s (%d bytes)" % (os.path.relpath(OUTPUT, HERE), len(text.encode())))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except GenerationError as e:
        print("error: %s" % e, file=sys.stderr)
        sys.exit(1)
