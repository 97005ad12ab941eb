// Every forwarded entry of the proxy, in the order of SQLite's own interface listing, as
// SQLITE_PROXY_ENTRY(result type, name, (parameters), (arguments)). Included by
// sqlite_proxy_loader.h for the slot numbers and by sqlite_entries.cpp for the definitions.
// The two variadic entries are not here: a forwarder cannot pass a variable argument list on.
SQLITE_PROXY_ENTRY(const char*, sqlite3_libversion, (), ())
SQLITE_PROXY_ENTRY(int, sqlite3_libversion_number, (), ())
SQLITE_PROXY_ENTRY(int, sqlite3_close, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_exec,
                   (sqlite3* a1, const char* a2, int (*a3)(void*, int, char**, char**), void* a4,
                    char** a5), (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_extended_result_codes, (sqlite3* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(sqlite3_int64, sqlite3_last_insert_rowid, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_changes, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_total_changes, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(void, sqlite3_interrupt, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_complete, (const char* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_complete16, (const void* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_busy_handler,
                   (sqlite3* a1, int (*a2)(void*, int), void* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_busy_timeout, (sqlite3* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_get_table,
                   (sqlite3* a1, const char* a2, char*** a3, int* a4, int* a5, char** a6),
                   (a1, a2, a3, a4, a5, a6))
SQLITE_PROXY_ENTRY(void, sqlite3_free_table, (char** a1), (a1))
SQLITE_PROXY_ENTRY(char*, sqlite3_vmprintf, (const char* a1, va_list a2), (a1, a2))
SQLITE_PROXY_ENTRY(void*, sqlite3_malloc, (int a1), (a1))
SQLITE_PROXY_ENTRY(void*, sqlite3_realloc, (void* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(void, sqlite3_free, (void* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_set_authorizer,
                   (sqlite3* a1,
                    int (*a2)(void*, int, const char*, const char*, const char*, const char*),
                    void* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(void*, sqlite3_trace,
                   (sqlite3* a1, void (*a2)(void*, const char*), void* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(void*, sqlite3_profile,
                   (sqlite3* a1, void (*a2)(void*, const char*, sqlite3_uint64), void* a3),
                   (a1, a2, a3))
SQLITE_PROXY_ENTRY(void, sqlite3_progress_handler,
                   (sqlite3* a1, int a2, int (*a3)(void*), void* a4), (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void*, sqlite3_commit_hook,
                   (sqlite3* a1, int (*a2)(void*), void* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_open, (const char* a1, sqlite3** a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_open16, (const void* a1, sqlite3** a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_errcode, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(const char*, sqlite3_errmsg, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(const void*, sqlite3_errmsg16, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_prepare,
                   (sqlite3* a1, const char* a2, int a3, sqlite3_stmt** a4, const char** a5),
                   (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_prepare16,
                   (sqlite3* a1, const void* a2, int a3, sqlite3_stmt** a4, const void** a5),
                   (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_blob,
                   (sqlite3_stmt* a1, int a2, const void* a3, int a4, void (*a5)(void*)),
                   (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_double, (sqlite3_stmt* a1, int a2, double a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_int, (sqlite3_stmt* a1, int a2, int a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_int64,
                   (sqlite3_stmt* a1, int a2, sqlite3_int64 a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_null, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_text,
                   (sqlite3_stmt* a1, int a2, const char* a3, int a4, void (*a5)(void*)),
                   (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_text16,
                   (sqlite3_stmt* a1, int a2, const void* a3, int a4, void (*a5)(void*)),
                   (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_value,
                   (sqlite3_stmt* a1, int a2, const sqlite3_value* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_parameter_count, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(const char*, sqlite3_bind_parameter_name, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_bind_parameter_index, (sqlite3_stmt* a1, const char* a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_clear_bindings, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_column_count, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(const char*, sqlite3_column_name, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_name16, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const char*, sqlite3_column_database_name, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_database_name16,
                   (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const char*, sqlite3_column_table_name, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_table_name16, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const char*, sqlite3_column_origin_name, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_origin_name16, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const char*, sqlite3_column_decltype, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_decltype16, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_step, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_data_count, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_blob, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_column_bytes, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_column_bytes16, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(double, sqlite3_column_double, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_column_int, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const unsigned char*, sqlite3_column_text, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(const void*, sqlite3_column_text16, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_column_type, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_column_numeric_type, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(sqlite3_value*, sqlite3_column_value, (sqlite3_stmt* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_finalize, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_reset, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_create_function,
                   (sqlite3* a1, const char* a2, int a3, int a4, void* a5,
                    void (*a6)(sqlite3_context*, int, sqlite3_value**),
                    void (*a7)(sqlite3_context*, int, sqlite3_value**),
                    void (*a8)(sqlite3_context*)), (a1, a2, a3, a4, a5, a6, a7, a8))
SQLITE_PROXY_ENTRY(int, sqlite3_create_function16,
                   (sqlite3* a1, const void* a2, int a3, int a4, void* a5,
                    void (*a6)(sqlite3_context*, int, sqlite3_value**),
                    void (*a7)(sqlite3_context*, int, sqlite3_value**),
                    void (*a8)(sqlite3_context*)), (a1, a2, a3, a4, a5, a6, a7, a8))
SQLITE_PROXY_ENTRY(int, sqlite3_aggregate_count, (sqlite3_context* a1), (a1))
SQLITE_PROXY_ENTRY(const void*, sqlite3_value_blob, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_value_bytes, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_value_bytes16, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(double, sqlite3_value_double, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_value_int, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(sqlite3_int64, sqlite3_value_int64, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(const unsigned char*, sqlite3_value_text, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(const void*, sqlite3_value_text16, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(const void*, sqlite3_value_text16le, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(const void*, sqlite3_value_text16be, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_value_type, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_value_numeric_type, (sqlite3_value* a1), (a1))
SQLITE_PROXY_ENTRY(void*, sqlite3_aggregate_context, (sqlite3_context* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(void*, sqlite3_user_data, (sqlite3_context* a1), (a1))
SQLITE_PROXY_ENTRY(void*, sqlite3_get_auxdata, (sqlite3_context* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(void, sqlite3_set_auxdata,
                   (sqlite3_context* a1, int a2, void* a3, void (*a4)(void*)), (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void, sqlite3_result_blob,
                   (sqlite3_context* a1, const void* a2, int a3, void (*a4)(void*)),
                   (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void, sqlite3_result_double, (sqlite3_context* a1, double a2), (a1, a2))
SQLITE_PROXY_ENTRY(void, sqlite3_result_error,
                   (sqlite3_context* a1, const char* a2, int a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(void, sqlite3_result_error16,
                   (sqlite3_context* a1, const void* a2, int a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(void, sqlite3_result_int, (sqlite3_context* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(void, sqlite3_result_int64, (sqlite3_context* a1, sqlite3_int64 a2), (a1, a2))
SQLITE_PROXY_ENTRY(void, sqlite3_result_null, (sqlite3_context* a1), (a1))
SQLITE_PROXY_ENTRY(void, sqlite3_result_text,
                   (sqlite3_context* a1, const char* a2, int a3, void (*a4)(void*)),
                   (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void, sqlite3_result_text16,
                   (sqlite3_context* a1, const void* a2, int a3, void (*a4)(void*)),
                   (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void, sqlite3_result_text16le,
                   (sqlite3_context* a1, const void* a2, int a3, void (*a4)(void*)),
                   (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void, sqlite3_result_text16be,
                   (sqlite3_context* a1, const void* a2, int a3, void (*a4)(void*)),
                   (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(void, sqlite3_result_value, (sqlite3_context* a1, sqlite3_value* a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_create_collation,
                   (sqlite3* a1, const char* a2, int a3, void* a4,
                    int (*a5)(void*, int, const void*, int, const void*)), (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_create_collation16,
                   (sqlite3* a1, const void* a2, int a3, void* a4,
                    int (*a5)(void*, int, const void*, int, const void*)), (a1, a2, a3, a4, a5))
SQLITE_PROXY_ENTRY(int, sqlite3_collation_needed,
                   (sqlite3* a1, void* a2, void (*a3)(void*, sqlite3*, int eTextRep, const char*)),
                   (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_collation_needed16,
                   (sqlite3* a1, void* a2, void (*a3)(void*, sqlite3*, int eTextRep, const void*)),
                   (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_key, (sqlite3* a1, const void* a2, int a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_rekey, (sqlite3* a1, const void* a2, int a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_sleep, (int a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_expired, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_transfer_bindings, (sqlite3_stmt* a1, sqlite3_stmt* a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_global_recover, (), ())
SQLITE_PROXY_ENTRY(int, sqlite3_get_autocommit, (sqlite3* a1), (a1))
SQLITE_PROXY_ENTRY(sqlite3*, sqlite3_db_handle, (sqlite3_stmt* a1), (a1))
SQLITE_PROXY_ENTRY(void*, sqlite3_update_hook,
                   (sqlite3* a1, void (*a2)(void *, int, char const *, char const *, sqlite3_int64),
                    void* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(void*, sqlite3_rollback_hook,
                   (sqlite3* a1, void (*a2)(void *), void* a3), (a1, a2, a3))
SQLITE_PROXY_ENTRY(int, sqlite3_enable_shared_cache, (int a1), (a1))
SQLITE_PROXY_ENTRY(int, sqlite3_release_memory, (int a1), (a1))
SQLITE_PROXY_ENTRY(void, sqlite3_soft_heap_limit, (int a1), (a1))
SQLITE_PROXY_ENTRY(void, sqlite3_thread_cleanup, (), ())
SQLITE_PROXY_ENTRY(int, sqlite3_load_extension,
                   (sqlite3* a1, const char* a2, const char* a3, char** a4), (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(int, sqlite3_enable_load_extension, (sqlite3* a1, int a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_auto_extension, (void (*a1)(void)), (a1))
SQLITE_PROXY_ENTRY(void, sqlite3_reset_auto_extension, (), ())
SQLITE_PROXY_ENTRY(int, sqlite3_create_module,
                   (sqlite3* a1, const char* a2, const sqlite3_module* a3, void* a4),
                   (a1, a2, a3, a4))
SQLITE_PROXY_ENTRY(int, sqlite3_declare_vtab, (sqlite3* a1, const char* a2), (a1, a2))
SQLITE_PROXY_ENTRY(int, sqlite3_overload_function,
                   (sqlite3* a1, const char* a2, int a3), (a1, a2, a3))
