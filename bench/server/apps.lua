-- wrk: POST the order request with the app id chosen by APP_MODE:
--   one      always the first bench app ("com.bench.app0")
--   rotate   the bench apps in turn, "com.bench.app0" .. "com.bench.app<APP_COUNT-1>"
--   unknown  a random id that has no content file
local file = assert(io.open(os.getenv("ORDER_BODY_FILE"), "rb"))
local body = file:read("*a")
file:close()
local before, after = body:match("^(.-app_id=)[^&]*(.*)$")
local mode = os.getenv("APP_MODE") or "one"
local count = tonumber(os.getenv("APP_COUNT") or "10000")
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
local next_app = 0

function init()
  math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)"), 16))
  next_app = math.random(0, count - 1)
end

function request()
  local id
  if mode == "rotate" then
    id = "com.bench.app" .. next_app
    next_app = (next_app + 1) % count
  elseif mode == "unknown" then
    id = "com.unknown." .. math.random(1, 1000000000)
  else
    id = "com.bench.app0"
  end
  return wrk.format("POST", nil, headers, before .. id .. after)
end
