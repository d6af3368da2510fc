#ifndef TRAVO_HELPERS_DISCRETE_ITEM_H
#define TRAVO_HELPERS_DISCRETE_ITEM_H

#include "helpers/data_item.h"

namespace travo {

// The common base of the discrete item builders; never made on its own.
class DiscreteItem_t : public DataItem_t {
public:
  DiscreteItem_t() {}
  ~DiscreteItem_t() override {}
};

}  // namespace travo

#endif
