/*
 * Builds the plain-text reply of an endpoint from the app's JSON content. endpointReply picks a
 * builder by the endpoint's kind, and the small helpers at the top read the JSON for it, turning
 * missing or wrongly typed values into a fallback or empty text instead of an error. No state is
 * kept here: rotation through pictures and pages depends on the turn the caller passes in.
 */
#include "server/EndpointReplies.h"

#include <vector>

namespace vx::server {
namespace {

using nlohmann::json;

constexpr std::string_view kSectionSign = "\xC2\xA7";

// A string or an integer as text; anything else (or nothing) is the fallback.
std::string textOf(const json* value, std::string_view fallback = "") {
    if (value && value->is_string()) return value->get<std::string>();
    if (value && value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
    return std::string(fallback);
}

std::string text(const json& object, std::string_view name, std::string_view fallback = "") {
    const auto found = object.find(name);
    return textOf(found == object.end() ? nullptr : &*found, fallback);
}

std::vector<std::string> textList(const json& object, std::string_view name) {
    std::vector<std::string> list;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) return list;
    for (const json& entry : *found) {
        // Entries that are not strings are left out, so the positions used by pick count only the
        // strings.
        if (entry.is_string()) list.push_back(entry.get<std::string>());
    }
    return list;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& entry : list) {
        if (!out.empty()) out += ',';
        out += entry;
    }
    return out;
}

std::string pick(const std::vector<std::string>& list, std::uint64_t turn) {
    // With three entries, turn 4 gives index 1. The test for an empty list also prevents a
    // division by zero.
    return list.empty() ? std::string{} : list[turn % list.size()];
}

std::string pictureUrl(const EndpointRequest& request, const std::string& relative) {
    // Without this, a missing picture would yield the URL of the bare platform root. That root
    // ends in a slash, so relative should not begin with one.
    if (relative.empty()) return {};
    return std::string(request.baseUrl) + std::string(request.endpoint.platformRoot) + relative;
}

std::string orderReply(const EndpointRequest& request) {
    const AppContent::VideoAdOrders& orders = request.content.videoAdOrders();
    // The field's presence counts, whatever its value. When it is there but no startup reply is
    // set, the normal order is sent and the incentive field is not looked at.
    if (fieldValue(request.fields, "getPrioList")) {
        if (orders.startup) return *orders.startup;
    } else if (fieldValue(request.fields, "incentive") == "true" && orders.incentive) {
        return *orders.incentive;
    }
    return orders.order ? *orders.order : std::string{};
}

std::string interstitialReply(const EndpointRequest& request) {
    const json& pages = request.content.section("interstitial");
    const auto list = pages.find("pages");
    if (list == pages.end() || !list->is_array() || list->empty()) return {};
    const json& page = (*list)[request.turn % list->size()];
    if (!page.is_object()) return {};
    // A page without a picture leaves the text after its label empty, so the reply keeps its five
    // parts: name, "portrait", URL, "landscape", URL.
    std::string reply = text(page, "name");
    reply += kSectionSign;
    reply += "portrait";
    reply += kSectionSign;
    reply += pictureUrl(request, text(page, "portrait"));
    reply += kSectionSign;
    reply += "landscape";
    reply += kSectionSign;
    reply += pictureUrl(request, text(page, "landscape"));
    return reply;
}

std::string rollReply(const EndpointRequest& request, std::string_view sectionName) {
    const json& roll = request.content.section(sectionName);
    // Another value, or no such field, means portrait.
    const bool landscape = fieldValue(request.fields, "r_adtype") == "l";
    return pictureUrl(request, pick(textList(roll, landscape ? "landscape" : "portrait"), request.turn));
}

std::string listReply(const EndpointRequest& request, std::string_view sectionName, std::string_view entries) {
    const json& list = request.content.section(sectionName);
    const std::vector<std::string> names = textList(list, entries);
    if (names.empty()) return {};
    // Names a and b without a reload_seconds give "300,a,b". With no names the reply is empty
    // rather than a lone number.
    return text(list, "reload_seconds", "300") + "," + joined(names);
}

std::string redirectReply(const EndpointRequest& request) {
    const std::string item = redirectItem(request.query, request.fields);
    const json& targets = request.content.section("redirects");
    std::string target = text(targets, item);
    if (target.empty()) target = textOf(request.content.find("redirect_default"));
    const std::size_t slot = target.find("{item}");
    // Six is the length of "{item}". Only the first one is replaced, and the inserted item is not
    // searched again: "x={item}" with com.a gives "x=com.a".
    if (slot != std::string::npos) target.replace(slot, 6, item);
    return target;
}

}  // namespace

std::string redirectItem(std::string_view query, const FormFields& fields) {
    std::string item(query);
    if (item.empty()) item = fieldValue(fields, "redirect_id").value_or("");
    if (item.empty()) item = fieldValue(fields, "vorlaneadid").value_or("");
    for (const std::string_view extension : {".png", ".jpg", ".jpeg"}) {
        if (item.ends_with(extension)) {
            item.erase(item.size() - extension.size());
            // At most one extension is removed: "a.png.jpg" becomes "a.png".
            break;
        }
    }
    // Each search starts from the front, because a removal can join the text around it into a new
    // match: "_land_landscapescape" first becomes "_landscape", then empty.
    for (std::size_t at = item.find("_landscape"); at != std::string::npos; at = item.find("_landscape")) {
        item.erase(at, 10);
    }
    return item;
}

std::string endpointReply(const EndpointRequest& request) {
    switch (request.endpoint.kind) {
        case EndpointKind::order: return orderReply(request);
        case EndpointKind::adPlayed: return text(request.content.section("videoad"), "played_gap_seconds", "0");
        case EndpointKind::houseBanner:
            return pictureUrl(request, pick(textList(request.content.section("houseads"), "banners"), request.turn));
        case EndpointKind::interstitial: return interstitialReply(request);
        case EndpointKind::preRoll: return rollReply(request, "pread");
        case EndpointKind::postRoll: return rollReply(request, "postad");
        case EndpointKind::appList: return listReply(request, "appspot", "apps");
        case EndpointKind::shopList: return listReply(request, "shopspot", "items");
        // These redirect kinds share one table of targets, so within an app's content the item
        // alone decides the reply.
        case EndpointKind::interstitialRedirect:
        case EndpointKind::preRollRedirect:
        case EndpointKind::appRedirect:
        case EndpointKind::shopRedirect: return redirectReply(request);
        case EndpointKind::moreApps: return textOf(request.content.find("more_apps"));
        case EndpointKind::ageLog:
        case EndpointKind::rating: return textOf(request.content.find("log_reply"), "OK");
    }
    return {};
}

}  // namespace vx::server
