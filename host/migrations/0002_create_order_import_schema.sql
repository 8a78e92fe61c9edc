CREATE TABLE IF NOT EXISTS import_batches (
  id TEXT PRIMARY KEY,
  file_name TEXT NOT NULL,
  imported_at TEXT NOT NULL,
  order_count INTEGER NOT NULL CHECK (order_count >= 0),
  total_minor INTEGER NOT NULL CHECK (total_minor >= 0)
);

CREATE TABLE IF NOT EXISTS imported_orders (
  id TEXT PRIMARY KEY,
  external_ref TEXT NOT NULL UNIQUE,
  marketplace_id TEXT NOT NULL REFERENCES marketplaces(id),
  marketplace_key TEXT NOT NULL,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  order_date TEXT,
  added_date TEXT,
  delivery_date TEXT,
  base_date TEXT NOT NULL,
  expected_date TEXT NOT NULL,
  import_batch_id TEXT NOT NULL REFERENCES import_batches(id),
  source_row INTEGER NOT NULL CHECK (source_row > 1)
);

CREATE TABLE IF NOT EXISTS marketplace_aliases (
  id TEXT PRIMARY KEY,
  alias_key TEXT NOT NULL UNIQUE,
  raw_value TEXT NOT NULL,
  marketplace_id TEXT NOT NULL REFERENCES marketplaces(id)
);

CREATE TABLE IF NOT EXISTS marketplace_payments (
  id TEXT PRIMARY KEY,
  marketplace_id TEXT NOT NULL REFERENCES marketplaces(id),
  payment_date TEXT NOT NULL,
  amount_minor INTEGER NOT NULL CHECK (amount_minor > 0),
  currency TEXT NOT NULL DEFAULT 'TRY' CHECK (currency IN ('TRY', 'USD', 'EUR')),
  note TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

ALTER TABLE marketplace_receivables ADD COLUMN certainty TEXT NOT NULL DEFAULT 'confirmed' CHECK (certainty IN ('estimated', 'confirmed'));
ALTER TABLE marketplace_receivables ADD COLUMN order_count INTEGER;
ALTER TABLE marketplace_receivables ADD COLUMN import_batch_id TEXT REFERENCES import_batches(id);

CREATE INDEX IF NOT EXISTS idx_imported_orders_expected_date ON imported_orders(expected_date);
CREATE INDEX IF NOT EXISTS idx_imported_orders_marketplace_id ON imported_orders(marketplace_id);
CREATE INDEX IF NOT EXISTS idx_imported_orders_batch_id ON imported_orders(import_batch_id);

