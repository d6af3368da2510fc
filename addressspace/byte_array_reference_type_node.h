#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_REFERENCE_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_REFERENCE_TYPE_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/i_reference_type_node.h"

namespace travo {

class ByteArrayRecordWriter_t;

// The ReferenceType node of a byte array: IsAbstract (class entry 0), Symmetric (1) and
// the one stored InverseName text (2). Missing flags read false.
class ByteArrayReferenceTypeNode_t
  : public ByteArrayNodeOfClass_t<ByteArrayReferenceTypeNode_t, IReferenceTypeNode_t, 3> {
public:
  static constexpr uint32_t kIsAbstractEntry = 0;
  static constexpr uint32_t kSymmetricEntry = 1;
  static constexpr uint32_t kInverseNameEntry = 2;

  ~ByteArrayReferenceTypeNode_t() override {}

  Status_t IsAbstract(bool isAbstract) override;
  bool IsAbstract() const override;
  Status_t Symmetric(bool symmetric) override;
  bool Symmetric() const override;
  Status_t InverseName(const IntrusivePtr_t<const ILocalizableText_t>& inverseName) override;
  // The stored text whatever locales are asked for; BadNoData and an empty text when
  // the record has none.
  IntrusivePtr_t<const LocalizedText_t> InverseName(const ArrayUA_t<String_t>& localeIds,
                                                    Status_t& status) const override;

  // The inverse name is taken for no locale in particular, as the record keeps one.
  // Whether each class entry is absent or decodes; the import's check of a record.
  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries);
  static Status_t EncodeClassAttributes(const IReferenceTypeNode_t& node, ByteArrayRecordWriter_t& writer);
};

}  // namespace travo

#endif
