/*
 * Holds the table names, CREATE statements and schema version with which CacheDatabase tests for,
 * makes and drops its tables. Each name is repeated inside its statement and in literal SQL of the
 * operations, so a rename must reach all of them. Some rows are inserted by position, which ties
 * those statements to the column order here.
 */
#include "storage/cache_database/cache_schema.h"

namespace storage {

namespace cache_schema {

const char kInfoTable[] = "Info";
const char kClearTable[] = "Clear";
const char kDomainTable[] = "Domain";
const char kHostTable[] = "Host";
const char kStatsTable[] = "Stats";
const char kStatsTrafficTable[] = "StatsTraffic";
const char kStatsCacheTable[] = "StatsCache";
const char kVersionTable[] = "DBVersion";

const char kCreateInfo[] =
    "create table Info(MessageID char(256) PRIMARY KEY, InfoText Text, CreatedOn INTEGER(8), "
    "IsComplete char, Status char, ShowCount INTEGER(8));";
const char kCreateClear[] = "CREATE TABLE Clear(Nr int PRIMARY KEY, LastClearDate INTEGER(8) );";
// Status has text affinity, so "01" keeps its leading zero; a numeric column would store 1.
const char kCreateDomain[] =
    "CREATE TABLE Domain(DomainName char(256) PRIMARY KEY, DomainXML BLOB, "
    "LastUpdate INTEGER(8), Count INTEGER(8), Status char(2), CountPh INTEGER(8), "
    "GeoIP char(2), DomainAge INTEGER(8), Popularity INTEGER(8));";
const char kCreateHost[] =
    "CREATE TABLE Host(HostName char(256) PRIMARY KEY, LastUpdate INTEGER(8), GeoIP char(2), "
    "Popularity INTEGER(8));";
const char kCreateStats[] =
    "CREATE TABLE Stats(pk INTEGER(8) PRIMARY KEY, CountPhishing INTEGER(8), "
    "CountPossiblyPh INTEGER(8), CountClean INTEGER(8), CountPossiblyClean INTEGER(8));";
const char kCreateStatsTraffic[] =
    "CREATE TABLE StatsTraffic(PK int PRIMARY KEY, Traffic INTEGER(16), CountHtml INTEGER(8), "
    "CountHtmlPh INTEGER(8));";
const char kCreateStatsCache[] =
    "CREATE TABLE StatsCache(PK int PRIMARY KEY, Global INTEGER(8), Local INTEGER(8), "
    "WhoisServer INTEGER(8));";
const char kCreateVersion[] =
    "CREATE TABLE DBVersion(PK INTEGER(8) PRIMARY KEY, dbVersion char(256));";

// CreateTables compares this as text, so "1.0" would differ from "1.00" and cost every table its
// rows.
const char kVersion[] = "1.00";

}  // namespace cache_schema

}  // namespace storage
