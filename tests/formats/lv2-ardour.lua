-- ardour7-lua lv2-ardour.lua SESSION_DIR PLUGIN_URI PRESET_URI: a session with one stereo track and
-- the plug-in loaded by URI; its name, controls, latency and presets; a preset loaded; the session
-- saved, closed, reopened and saved again as the snapshot "reopened".
AudioEngine:set_backend("None (Dummy)", "", "")
local dir, uri, preset = arg[1], arg[2], arg[3]
local s = create_session(dir, "lv2", 44100)
assert(s, "no session")
local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local p = ARDOUR.LuaAPI.new_plugin(s, uri, ARDOUR.PluginType.LV2, "")
assert(not p:isnil(), "plug-in not found")
track:add_processor_by_index(p, 0, nil, true)
local plug = p:to_insert():plugin(0)
print("name", plug:name())
local controls = 0
for i = 0, plug:parameter_count() - 1 do
  if plug:parameter_is_input(i) and plug:parameter_is_control(i) then controls = controls + 1 end
end
print("controls", controls)
print("latency", p:signal_latency())
local count, chosen = 0, nil
for pr in plug:get_info():get_presets(false):iter() do
  count = count + 1
  if pr.uri == preset then chosen = pr end
end
print("presets", count)
assert(chosen, "preset not listed")
print("loaded", plug:load_preset(chosen))
-- Control ports in port order, the latency output first.
for i = 0, controls do print("value", i, (ARDOUR.LuaAPI.get_processor_param(p, i))) end
assert(s:save_state("", false, false, false, false, false) == 0, "not saved")
close_session()

local again = load_session(dir, "lv2")
assert(again, "the session does not reopen")
for r in again:get_routes():iter() do
  local q = r:nth_plugin(0)
  if not q:isnil() then
    for i = 0, controls do print("reopened", i, (ARDOUR.LuaAPI.get_processor_param(q, i))) end
  end
end
assert(again:save_state("reopened", false, false, false, false, false) == 0, "not saved again")
close_session()
