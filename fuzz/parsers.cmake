# The core's sources that the fuzz targets link: the readers of outside input and what they use,
# without the network and coroutine code (which clang 14 cannot build with the sanitizers). One
# list for both builds: `make fuzz` compiles it with clang, and the ordinary build links the fuzz
# smoke tests against exactly these files, so a target that no longer links fails `make test`.
set(KV_FUZZ_PARSER_SOURCES
    models/media.cpp models/tmdb_models.cpp
    util/json.cpp util/text.cpp util/clock.cpp util/time_format.cpp util/redact.cpp util/log.cpp util/unhandled.cpp
    guide/xmltv.cpp guide/reminders.cpp
    sources/xtream_parse.cpp sources/m3u_parser.cpp sources/channel_edits.cpp sources/free_list_index.cpp
    net/provider_url.cpp net/address_secrets.cpp
    sync/sync_policy.cpp playback/shaders.cpp
    store/prefs_file.cpp store/catalog_cache_file.cpp
    state/backup_read.cpp models/settings_table.cpp
    metadata/tmdb_parse.cpp metadata/subtitle_hits.cpp)
