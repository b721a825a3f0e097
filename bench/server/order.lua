-- wrk: POST the order request the game sends (app query fields plus the caller's own), read
-- from the file named by ORDER_BODY_FILE (run.sh sets it to order_body.txt).
local file = assert(io.open(os.getenv("ORDER_BODY_FILE"), "rb"))
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = file:read("*a")
file:close()
