// remote_timings.cpp - the program's one set of remote timings.
#include "remote/remote_timings.h"

RemoteTimings& remote_timings()
{
    static RemoteTimings timings;
    return timings;
}
