#ifndef TRAVO_TYPES_ENUMERATIONS_H
#define TRAVO_TYPES_ENUMERATIONS_H

// Every enumeration the services carry.
#include "types/application_type.h"
#include "types/browse_direction.h"
#include "types/message_security_mode.h"
#include "types/monitoring_mode.h"
#include "types/node_class.h"
#include "types/redundancy_support.h"
#include "types/security_token_request_type.h"
#include "types/server_state.h"
#include "types/timestamps_to_return.h"
#include "types/user_identity_token_type.h"

#endif
