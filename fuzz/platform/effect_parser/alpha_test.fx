float4 g_cColor = {1, 1, 1, 0.75};
float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR0 { return g_cColor; }
technique T
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        AlphaTestEnable = true;
        AlphaFunc = Greater;
        AlphaRef = 128;
    }
}
