/*
 * Declares a builder that ties a Boolean variable to two text properties, one for each state. A
 * caller either has the variable made, through one of the creators named after the kind of NodeId,
 * or brings an existing one to Create, Attach or Get. Each of these returns a counted pointer and
 * reports through result; the pointer is unset when a step fails. The accessors and setters then
 * work on the property nodes of the wrapped variable.
 */
#ifndef TRAVO_HELPERS_TWO_STATE_DISCRETE_H
#define TRAVO_HELPERS_TWO_STATE_DISCRETE_H

#include <cstdint>

#include "helpers/discrete_item.h"

namespace travo {

class LocalizedText_t;

// The builder of TwoStateDiscreteType variables: a Boolean with the texts that name its
// two states. The texts are plain properties; nothing ties them to the value.
class TwoStateDiscrete_t : public DiscreteItem_t {
public:
  // Numeric identifiers from the OPC UA standard's own namespace. They have to stay as the
  // standard assigns them, because Get recognises a variable by this type definition and clients
  // read the data types from the nodes.
  static constexpr uint32_t kTypeDefinitionId = 2373;
  static constexpr uint32_t kBooleanDataType = 1;
  static constexpr uint32_t kLocalizedTextDataType = 21;
  // In OPC UA a ValueRank of -2 is Any, so the rank alone does not limit the variable to a scalar.
  static constexpr int32_t kValueRank = -2;

  // The true state first, as everywhere in this class.
  struct StateTexts_t {
    // References, not copies: both texts must live until the creating call returns. After that the
    // properties hold copies of their own.
    const LocalizedText_t& trueState;
    const LocalizedText_t& falseState;
  };
  // The identifiers of the two properties, needed when the variable's NodeId is numeric.
  struct PropertyIds_t {
    // Both are 0 where the variable's NodeId is a Guid, a string or opaque.
    uint32_t trueState;
    uint32_t falseState;
  };

  // Takes no variable; the static functions below are the way to a builder that wraps one.
  TwoStateDiscrete_t() {}
  // With removal asked for, TrueState and FalseState go before the variable.
  ~TwoStateDiscrete_t() override;

  // Makes the variable and then both properties. A bad status in result comes with an unset
  // pointer, but nodes made before the failure stay in the address space.
  static IntrusivePtr_t<TwoStateDiscrete_t> CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                                 const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                 const String_t& browseName,
                                                                 const StateTexts_t& stateTexts, Status_t& result);
  // Only this form takes propertyIds, since the properties of a variable with a numeric NodeId
  // need numbers chosen by the caller.
  static IntrusivePtr_t<TwoStateDiscrete_t> CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                                    const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                    const String_t& browseName,
                                                                    const PropertyIds_t& propertyIds,
                                                                    const StateTexts_t& stateTexts, Status_t& result);
  static IntrusivePtr_t<TwoStateDiscrete_t> CreateWithOpaqueNodeId(uint16_t namespaceIndex,
                                                                   const ByteString_t& identifier,
                                                                   const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                   const String_t& browseName,
                                                                   const StateTexts_t& stateTexts, Status_t& result);
  static IntrusivePtr_t<TwoStateDiscrete_t> CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                                   const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                   const String_t& browseName,
                                                                   const StateTexts_t& stateTexts, Status_t& result);
  // Wraps the variable and gives it both texts; a failure leaves what was made before.
  static IntrusivePtr_t<TwoStateDiscrete_t> Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                   const IntrusivePtr_t<IAddressSpace_t>& space,
                                                   const PropertyIds_t& propertyIds, const StateTexts_t& stateTexts,
                                                   Status_t& result);
  // Wraps the variable without adding the texts, and without naming a type that it must have.
  // TrueState and FalseState may therefore find nothing afterwards.
  static IntrusivePtr_t<TwoStateDiscrete_t> Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                   const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Only a variable of exactly TwoStateDiscreteType.
  static IntrusivePtr_t<TwoStateDiscrete_t> Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // As above, for a variable known only by its NodeId in space.
  static IntrusivePtr_t<TwoStateDiscrete_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                                Status_t& result);

  // A text property holding a copy of text; an existing property keeps its node.
  static Status_t CreateProperty(HelperBase_t* builder, uint32_t numericId, const char* browseName,
                                 uint32_t dataTypeId, const LocalizedText_t& text,
                                 IntrusivePtr_t<IVariableNode_t>& property);
  // The property's own text, shared.
  static IntrusivePtr_t<const LocalizedText_t> GetLocalizedTextValue(const IntrusivePtr_t<const IVariableNode_t>& property,
                                                                     Status_t& result);

  // The class stores no pointer to its properties: each call asks for the node by its browse name.
  IntrusivePtr_t<IVariableNode_t> TrueState();
  IntrusivePtr_t<const IVariableNode_t> TrueState() const;
  IntrusivePtr_t<IVariableNode_t> FalseState();
  IntrusivePtr_t<const IVariableNode_t> FalseState() const;
  // Sets result on every path: BadInvalidArgument without a property or a value,
  // BadUnexpectedError for a value of another type. The text is shared with the node and is not a
  // copy.
  IntrusivePtr_t<const LocalizedText_t> GetTrueStateValue(Status_t& result) const;
  IntrusivePtr_t<const LocalizedText_t> GetFalseStateValue(Status_t& result) const;
  // Copies text into the property and returns the outcome. The other state's text is not touched.
  Status_t SetTrueState(const LocalizedText_t& text);
  Status_t SetFalseState(const LocalizedText_t& text);

private:
  // The body is in the .cpp file, so the template can be instantiated only there, by the four
  // creators above.
  template <typename I>
  static IntrusivePtr_t<TwoStateDiscrete_t> CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                             const IntrusivePtr_t<IAddressSpace_t>& space,
                                                             const String_t& browseName,
                                                             const PropertyIds_t& propertyIds,
                                                             const StateTexts_t& stateTexts, Status_t& result);
};

}  // namespace travo

#endif
