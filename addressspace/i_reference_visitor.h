#ifndef TRAVO_ADDRESSSPACE_I_REFERENCE_VISITOR_H
#define TRAVO_ADDRESSSPACE_I_REFERENCE_VISITOR_H

namespace travo {

class IReference_t;

// What a read-only walk over a node's references (INode_t::VisitReferences) asks about
// each one, in the node's order. The reference is lent for the call: the walk keeps it
// alive until it ends, so the visitor counts it only to keep it longer.
class IReferenceVisitor_t {
public:
  virtual ~IReferenceVisitor_t() {}

  // False ends the walk.
  virtual bool Visit(IReference_t& reference) = 0;
};

// A visitor made of a callable taking IReference_t& and answering bool.
template <typename F>
class ReferenceVisitorOf_t : public IReferenceVisitor_t {
public:
  explicit ReferenceVisitorOf_t(F& visit) : visit_(visit) {}
  bool Visit(IReference_t& reference) override { return visit_(reference); }

private:
  F& visit_;
};

}  // namespace travo

#endif
