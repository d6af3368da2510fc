#ifndef TRAVO_PLATFORM_I_STUCK_GUEST_LISTENER_H
#define TRAVO_PLATFORM_I_STUCK_GUEST_LISTENER_H

namespace travo {

// Hears that a run of a thread that stands in for a pool worker (ThreadPoolGuest_t) has
// lasted a whole watch period: the thread's own work (the network loop's sockets) waits
// for it, so another thread should take that work over until the run returns.
class IStuckGuestListener_t {
public:
  virtual ~IStuckGuestListener_t() {}
  // On the pool's relief thread, with the relief's lock held, once per stuck run; what
  // the guest held is with the pool already. Notes the fact and returns at once.
  virtual void GuestRunStuck() = 0;
};

}  // namespace travo

#endif
