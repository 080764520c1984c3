-- Run by ardour7-lua: a session with one track holding the VST3 effect named by the environment;
-- loads a factory program as Ardour's preset, sets one parameter, saves, reloads, and prints
-- "result" lines for the test to read.
local dir = os.getenv("VELDA_SESSION_DIR")
local name = os.getenv("VELDA_PLUGIN_NAME")
local preset = os.getenv("VELDA_PRESET")
local setIndex = tonumber(os.getenv("VELDA_SET_INDEX"))
local checkIndex = tonumber(os.getenv("VELDA_CHECK_INDEX"))

create_session(dir, "s", 48000)
local track = Session:new_audio_track(2, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local proc = ARDOUR.LuaAPI.new_plugin(Session, name, ARDOUR.PluginType.VST3, "")
if proc:isnil() then
  print("result missing")
  close_session()
  return
end
track:add_processor_by_index(proc, 0, nil, true)
local plugin = proc:to_insert():plugin(0)
print("result loaded", plugin:name(), plugin:parameter_count(), proc:signal_latency())
local record = plugin:preset_by_label(preset)
print("result preset", record and plugin:load_preset(record) and "loaded" or "missing")
-- The effect reports the program's values from its next process call.
ARDOUR.LuaAPI.usleep(300000)
print("result switched", ARDOUR.LuaAPI.get_processor_param(proc, checkIndex, true))
ARDOUR.LuaAPI.set_processor_param(proc, setIndex, 0.8)
Session:save_state("", false, false, false, false, false)
close_session()

load_session(dir, "s")
local again = Session:route_by_name("t"):nth_plugin(0)
print("result restored", again:to_insert():plugin(0):name(), ARDOUR.LuaAPI.get_processor_param(again, setIndex, true),
      ARDOUR.LuaAPI.get_processor_param(again, checkIndex, true))
close_session()
