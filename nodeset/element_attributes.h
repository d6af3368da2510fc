#ifndef TRAVO_NODESET_ELEMENT_ATTRIBUTES_H
#define TRAVO_NODESET_ELEMENT_ATTRIBUTES_H

#include <cstddef>
#include <cstring>
#include <tinyxml2.h>

namespace travo {

// The texts of the attributes a reader wants of one element, found in one walk of the
// element's attributes instead of one walk for each name. Of two attributes with the
// same name the first counts, as it does for XMLElement::Attribute; an attribute is
// only decoded when its text is asked for.
template <std::size_t N>
class ElementAttributes_t {
public:
  ElementAttributes_t(const tinyxml2::XMLElement& element, const char* const (&names)[N]) : found_()
  {
    for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
      const char* name = attribute->Name();
      for (std::size_t i = 0; i < N; ++i) {
        if (name[0] == names[i][0] && std::strcmp(name, names[i]) == 0) {
          if (found_[i] == nullptr) found_[i] = attribute;
          break;
        }
      }
    }
  }

  // The text of the i-th name, or null when the element does not have it.
  const char* Text(std::size_t i) const { return found_[i] == nullptr ? nullptr : found_[i]->Value(); }

private:
  const tinyxml2::XMLAttribute* found_[N];
};

}  // namespace travo

#endif
