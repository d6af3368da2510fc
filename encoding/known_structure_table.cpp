#include "encoding/known_structure_table.h"

#include "types/anonymous_identity_token.h"
#include "types/argument.h"
#include "types/data_change_filter.h"
#include "types/engineering_unit_structures.h"
#include "types/identity_tokens.h"
#include "types/notification_structures.h"
#include "types/server_status_structures.h"

namespace travo {

namespace {
// The structures a server has to read back from a client, or from its own nodes: one
// line per class.
const KnownStructure_t kKnownStructures[] = {
  {Argument_t::kEncodingId, &DecodeStructureAs<Argument_t>},
  {AnonymousIdentityToken_t::kEncodingId, &DecodeStructureAs<AnonymousIdentityToken_t>},
  {UsernameIdentityToken_t::kEncodingId, &DecodeStructureAs<UsernameIdentityToken_t>},
  {X509IdentityToken_t::kEncodingId, &DecodeStructureAs<X509IdentityToken_t>},
  {IssuedIdentityToken_t::kEncodingId, &DecodeStructureAs<IssuedIdentityToken_t>},
  {BuildInfo_t::kEncodingId, &DecodeStructureAs<BuildInfo_t>},
  {DataChangeFilter_t::kEncodingId, &DecodeStructureAs<DataChangeFilter_t>},
  {DataChangeNotification_t::kEncodingId, &DecodeStructureAs<DataChangeNotification_t>},
  {StatusChangeNotification_t::kEncodingId, &DecodeStructureAs<StatusChangeNotification_t>},
  {ServerStatus_t::kEncodingId, &DecodeStructureAs<ServerStatus_t>},
  {Range_t::kEncodingId, &DecodeStructureAs<Range_t>},
  {EUInformation_t::kEncodingId, &DecodeStructureAs<EUInformation_t>},
  {EnumValueType_t::kEncodingId, &DecodeStructureAs<EnumValueType_t>},
};
}  // namespace

const KnownStructure_t* FindKnownStructure(uint32_t encodingId)
{
  for (const KnownStructure_t& known : kKnownStructures) {
    if (known.encodingId == encodingId) return &known;
  }
  return nullptr;
}

}  // namespace travo
