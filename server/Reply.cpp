/*
 * Fills a Reply from a status code, taking its body from reasonPhrase.
 */
#include "server/Reply.h"

#include "server/HttpResponse.h"

namespace vx::server {

Reply statusReply(unsigned status, int retryAfterSeconds) {
    Reply reply;
    reply.status = status;
    reply.body = std::string(reasonPhrase(status));
    reply.retryAfterSeconds = retryAfterSeconds;
    return reply;
}

}  // namespace vx::server
