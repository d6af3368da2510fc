#include "types/diagnostic_info.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/optional_field.h"

namespace travo {

DiagnosticInfo_t::~DiagnosticInfo_t()
{
  // Unlink the levels that only this chain holds one by one, so that no destructor
  // runs inside another; a level that someone else also holds is left to that holder.
  IntrusivePtr_t<DiagnosticInfo_t> next;
  next.swap(innerDiagnosticInfo_);
  while (next.is_set() && next->RefCount() == 1) {
    IntrusivePtr_t<DiagnosticInfo_t> after;
    after.swap(next->innerDiagnosticInfo_);
    next.swap(after);
  }
}

bool DiagnosticInfo_t::LevelEqual(const DiagnosticInfo_t& other) const
{
  return OptionalFieldsEqual(symbolicId_, other.symbolicId_) && OptionalFieldsEqual(namespaceUri_, other.namespaceUri_) &&
         OptionalFieldsEqual(localizedText_, other.localizedText_) && OptionalFieldsEqual(locale_, other.locale_) &&
         OptionalFieldsEqual(additionalInfo_, other.additionalInfo_) &&
         OptionalFieldsEqual(innerStatusCode_, other.innerStatusCode_);
}

bool DiagnosticInfo_t::LevelGreater(const DiagnosticInfo_t& other) const
{
  return OptionalFieldGreater(symbolicId_, other.symbolicId_) &&
         OptionalFieldGreater(namespaceUri_, other.namespaceUri_) &&
         OptionalFieldGreater(localizedText_, other.localizedText_) && OptionalFieldGreater(locale_, other.locale_) &&
         OptionalFieldGreater(additionalInfo_, other.additionalInfo_) &&
         OptionalFieldGreater(innerStatusCode_, other.innerStatusCode_);
}

bool DiagnosticInfo_t::operator==(const DiagnosticInfo_t& other) const
{
  const DiagnosticInfo_t* left = this;
  const DiagnosticInfo_t* right = &other;
  while (left != right) {
    if (!left->LevelEqual(*right)) return false;
    left = left->innerDiagnosticInfo_.get();
    right = right->innerDiagnosticInfo_.get();
    if (left == nullptr || right == nullptr) return left == right;
  }
  return true;  // one object from here on: the rest of both chains is the same
}

bool DiagnosticInfo_t::operator>(const DiagnosticInfo_t& other) const
{
  const DiagnosticInfo_t* left = this;
  const DiagnosticInfo_t* right = &other;
  for (;;) {
    if (!left->LevelGreater(*right)) return false;
    left = left->innerDiagnosticInfo_.get();
    right = right->innerDiagnosticInfo_.get();
    if (left == nullptr || right == nullptr) return left == right;
  }
}

Status_t DiagnosticInfo_t::CopyLevelFrom(const DiagnosticInfo_t& source)
{
  const char* name = "travo::DiagnosticInfo_t::CopyFrom";
  Status_t status = CopyOptionalField(source.symbolicId_, symbolicId_, name);
  if (status.IsBad()) return status;
  status = CopyOptionalField(source.namespaceUri_, namespaceUri_, name);
  if (status.IsBad()) return status;
  status = CopyOptionalField(source.localizedText_, localizedText_, name);
  if (status.IsBad()) return status;
  status = CopyOptionalField(source.locale_, locale_, name);
  if (status.IsBad()) return status;
  status = CopyOptionalField(source.additionalInfo_, additionalInfo_, name);
  if (status.IsBad()) return status;
  return CopyOptionalField(source.innerStatusCode_, innerStatusCode_, name);
}

void DiagnosticInfo_t::TakeLevel(DiagnosticInfo_t& level)
{
  symbolicId_.swap(level.symbolicId_);
  namespaceUri_.swap(level.namespaceUri_);
  localizedText_.swap(level.localizedText_);
  locale_.swap(level.locale_);
  additionalInfo_.swap(level.additionalInfo_);
  innerStatusCode_.swap(level.innerStatusCode_);
  innerDiagnosticInfo_.swap(level.innerDiagnosticInfo_);
}

Status_t DiagnosticInfo_t::CopyFrom(const DiagnosticInfo_t& source)
{
  // The copy is built apart, level by level, and only then replaces this chain.
  DiagnosticInfo_t head;
  Status_t status = head.CopyLevelFrom(source);
  if (status.IsBad()) return status;
  DiagnosticInfo_t* tail = &head;
  for (const DiagnosticInfo_t* level = source.innerDiagnosticInfo_.get(); level != nullptr;
       level = level->innerDiagnosticInfo_.get()) {
    IntrusivePtr_t<DiagnosticInfo_t> copy(new (std::nothrow) SafeRefCount_t<DiagnosticInfo_t>(), true);
    if (!copy.is_set()) return TRAVO_REPORT("travo::DiagnosticInfo_t::CopyFrom", BadOutOfMemory);
    status = copy->CopyLevelFrom(*level);
    if (status.IsBad()) return status;
    tail->innerDiagnosticInfo_ = copy;
    tail = copy.get();
  }
  TakeLevel(head);
  return Status_t();
}

}  // namespace travo
