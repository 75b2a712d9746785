// A chart's file in each of the forms the page offers: the SVG document as
// it is, a PNG picture drawn from it at twice its size (sharp on screens and
// in print), and the ChordPro text, each as the bytes of the file.

import type { FileFormat } from "../../bridge/index.ts";
import type { ChartDocument } from "./chartDocuments.ts";

/** How much larger than the SVG's own size the PNG is drawn. */
export const PNG_SCALE = 2;

const utf8 = (text: string) => new TextEncoder().encode(text);

/** Draws an SVG document on a canvas at `scale` times its size and gives the PNG file's bytes. */
export async function pngFromSvg(svg: string, scale = PNG_SCALE): Promise<Uint8Array> {
  const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(image.naturalWidth * scale);
    canvas.height = Math.round(image.naturalHeight * scale);
    canvas.getContext("2d")!.drawImage(image, 0, 0, canvas.width, canvas.height);
    const blob = await new Promise<Blob | null>((done) => canvas.toBlob(done, "image/png"));
    if (blob === null) throw new Error("The canvas gave no PNG");
    return new Uint8Array(await blob.arrayBuffer());
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The bytes of the chart's file in a format. */
export async function chartFileBytes(chart: ChartDocument, format: FileFormat): Promise<Uint8Array> {
  if (format === "png") return pngFromSvg(chart.svg);
  return utf8(format === "svg" ? chart.svg : chart.chordPro);
}
