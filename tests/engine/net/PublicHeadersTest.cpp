// A compile-time check, no test case: engine/net's public headers reach every Part (through
// web/VLWeb.h and NetSystem.h), so they must not bring libcurl along. This file includes them
// before anything else and stops the build if one of them includes <curl/curl.h>.
#include "engine/net/Download.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSystem.h"

#ifdef CURLINC_CURL_H
#error "a public header of engine/net includes <curl/curl.h>; keep libcurl in engine/net's internal files (CurlTransfer, CurlMulti)"
#endif
